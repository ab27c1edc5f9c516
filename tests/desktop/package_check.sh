#!/usr/bin/env bash
# The Debian package: cpack builds it, and its control data names what the
# game needs on Debian 12 and where the program lands.
#   bash package_check.sh BUILD_DIR
set -euo pipefail
build="$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
package=$(ls "$work"/porunka_*.deb)
info=$(dpkg-deb --info "$package")
depends=$(echo "$info" | sed -n 's/^ Depends: //p')
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libc6 \
    libstdc++6 fontconfig fonts-ipafont-gothic; do
    case ", $depends," in
    *", $needed "* | *", $needed,"*) ;;
    *) fail "Depends lacks $needed: $depends" ;;
    esac
done
echo "$info" | grep -qx " Section: games" || fail "not in the games section"
contents=$(dpkg-deb --contents "$package")
for f in ./usr/games/porunka ./usr/share/games/porunka/サンプルステージ.pnksd \
    ./usr/share/applications/jp.porunka.Porunka.desktop ./usr/share/mime/packages/porunka.xml \
    ./usr/share/icons/hicolor/256x256/apps/jp.porunka.Porunka.png; do
    echo "$contents" | grep -q " $f\$" || fail "the package lacks $f"
done
grep -qx "Exec=/usr/games/porunka %f" <(dpkg-deb --fsys-tarfile "$package" |
    tar -xOf - ./usr/share/applications/jp.porunka.Porunka.desktop) || fail "the menu entry does not start /usr/games/porunka"
echo "package: $(basename "$package"), Depends: $depends"
