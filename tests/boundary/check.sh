#!/usr/bin/env bash
# The platform boundary: only src/media/ may reach SDL or the operating system.
# Fails, naming file and line, when a source file anywhere else under the
# given folder includes an SDL, POSIX or Windows header, asks which platform
# it is built for, or opens, syncs or spawns through the C library itself.
#
#   tests/boundary/check.sh [SRC_DIR]     (default: src/ beside tests/)
set -u
src="${1:-$(cd "$(dirname "$0")/../.." && pwd)/src}"
if [ ! -d "$src" ]; then
  echo "boundary: no folder $src" >&2
  exit 2
fi

header='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|sys/[^>"]*|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|dlfcn\.h|poll\.h|spawn\.h|termios\.h|[Ww]indows\.h|io\.h|direct\.h|process\.h|win[a-z0-9_]*\.h|shlobj\.h|shellapi\.h)[>"]'
platform='\b(_WIN32|_WIN64|__linux__|__APPLE__|__unix__)\b'
calls='\b(fopen|freopen|fsync|fork|execvp|execv|execl|popen|getenv)[[:space:]]*\('

found=$(find "$src" -path "$src/media" -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 -r grep -nHE -e "$header" -e "$platform" -e "$calls")
if [ -n "$found" ]; then
  echo "boundary: only src/media/ may use SDL, POSIX or Windows headers, platform tests or raw files and processes:" >&2
  echo "$found" >&2
  exit 1
fi
echo "boundary: clean"
