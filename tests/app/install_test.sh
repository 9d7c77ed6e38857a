#!/bin/sh
# `cmake --install` into a staging folder: the programs, the desktop entry, the icons, the
# document type, the thumbnailer and the software-centre entry, each checked by the desktop's
# own tools where they are installed; then the staged thumbnailer makes a document's picture.
#   $1 the build folder
set -eu
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr > "$stage/install.log"
u="$stage/usr"
for file in bin/lwhirl bin/lwhirl-render bin/lwhirl-thumbnailer share/applications/lwhirl.desktop \
    share/metainfo/example.brasswick.LetterWhirl.metainfo.xml share/mime/packages/letterwhirl.xml \
    share/thumbnailers/lwhirl.thumbnailer; do
  [ -s "$u/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/lwhirl.png mimetypes/application-x-letterwhirl.png; do
    got=$(identify -format '%w %h' "$u/share/icons/hicolor/${size}x${size}/$icon")
    [ "$got" = "$size $size" ] || fail "icon $size is $got: $icon"
  done
done
[ -x "$u/bin/lwhirl" ] || fail "lwhirl is not executable"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$u/share/applications/lwhirl.desktop" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$u/share/metainfo/example.brasswick.LetterWhirl.metainfo.xml" > "$stage/as.log" ||
    { cat "$stage/as.log" >&2; fail "the metainfo is not valid"; }
fi
if command -v update-mime-database > /dev/null; then
  update-mime-database "$u/share/mime"
  grep -q 'application/x-letterwhirl:\*\.lwh' "$u/share/mime/globs2" || fail "*.lwh is not the document type"
fi
grep -q '^Exec=lwhirl %f$' "$u/share/applications/lwhirl.desktop" || fail "the menu entry does not open documents"
grep -q '^Exec=lwhirl-thumbnailer -s %s %i %o$' "$u/share/thumbnailers/lwhirl.thumbnailer" || fail "thumbnailer command"

# The staged programs run from where they were installed.
"$u/bin/lwhirl-render" --text "Thumb" --size 400x200 -o "$stage/doc.lwh"
"$u/bin/lwhirl-thumbnailer" -s 128 "$stage/doc.lwh" "$stage/thumb.png"
got=$(identify -format '%w %h' "$stage/thumb.png")
[ "$got" = "128 64" ] || fail "the thumbnail is $got"
if "$u/bin/lwhirl-thumbnailer" -s 128 "$stage/install.log" "$stage/bad.png" 2> /dev/null; then
  fail "a file that is no document gave a thumbnail"
fi
[ ! -e "$stage/bad.png" ] || fail "a failed thumbnail left a file"
echo "install test: all checks passed"
