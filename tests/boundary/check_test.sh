#!/usr/bin/env bash
# The boundary check against small source trees: each line of the table is
# put in a file outside media/ (or inside it) and must fail (or pass) the check.
set -u
check="$(dirname "$0")/check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# expected | file | line
while IFS='|' read -r expected file line; do
  tree="$work/case"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// a source file\n%s\nint f();\n' "$line" >"$tree/$file"
  if bash "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAILED: $file: '$line' should $expected, did $got"
    failures=$((failures + 1))
  fi
done <<'CASES'
fail|core/a.cpp|#include <SDL.h>
fail|play/a.h|#include "SDL_mixer.h"
fail|stage/a.cpp|#include <unistd.h>
fail|frontend/a.cpp|  #  include <sys/wait.h>
fail|shell/a.cpp|#include <windows.h>
fail|shell/a.cpp|#include <io.h>
fail|render/a.cpp|#ifdef _WIN32
fail|render/a.cpp|#if !defined(_WIN32)
fail|core/a.cpp|std::FILE* f = std::fopen(path, "rb");
fail|core/a.cpp|return fsync(fileno(file)) == 0;
fail|frontend/a.cpp|const pid_t child = fork();
fail|frontend/a.cpp|const char* x = std::getenv("DISPLAY");
fail|main.cpp|#include <fcntl.h>
pass|media/a.cpp|#include <SDL.h>
pass|media/deeper/a.cpp|#ifdef _WIN32
pass|media/a.cpp|return fsync(fileno(file)) == 0;
pass|core/a.cpp|#include <cstdio>
pass|core/a.cpp|#include <filesystem>
pass|play/a.cpp|#include "play/play.h"
pass|core/a.cpp|OpenOutputFile(path);
CASES

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "boundary check: every case as expected"
