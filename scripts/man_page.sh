#!/usr/bin/env bash
# The man pages of the installed commands, written from their --help and
# --version with help2man. The build runs it every time: a page is written
# when it is missing or older than its command, and without help2man one line
# says so, so that installing help2man later needs a plain rebuild only.
# Usage: man_page.sh DOC_DIR PAGE_DIR COMMAND...   pages PAGE_DIR/<command>.1,
#          pointing to the README and LICENSE installed in DOC_DIR (under the prefix)
#        man_page.sh --name COMMAND                the page's NAME line
# The NAME line is "<command> - <what it does>": the first sentence of the
# help's first line, a summary line of its own.
set -eu

name_line() {
  local what
  what=$("$1" --help | sed -e '1!d' -e 's/\. .*//' -e 's/\.$//')
  # "Prints one ..." reads "prints one ..." after the dash; "O(n)" stays.
  case $what in
    [A-Z][a-z]*) what=$(printf '%s' "${what:0:1}" | tr '[:upper:]' '[:lower:]')${what:1} ;;
  esac
  printf '%s - %s\n' "${1##*/}" "$what"
}

if [ "$1" = --name ]; then
  name_line "$2"
  exit 0
fi
doc=$1 dir=$2
shift 2
help2man=$(command -v help2man || true)
if [ -z "$help2man" ]; then
  echo "man_page.sh: help2man not found: the man pages are not written (install help2man, then build again)"
  exit 0
fi
mkdir -p "$dir"
see_also=$dir/see_also.h2m
printf '[SEE ALSO]\nThe README (README.md) and the licence (LICENSE) are installed in %s under the installation prefix.\n' \
  "$doc" > "$see_also.new"
cmp -s "$see_also.new" "$see_also" && rm "$see_also.new" || mv "$see_also.new" "$see_also"
for command in "$@"; do
  page=$dir/${command##*/}.1
  if [ ! -e "$page" ] || [ "$command" -nt "$page" ] || [ "$0" -nt "$page" ] || [ "$see_also" -nt "$page" ]; then
    line=$(name_line "$command")
    "$help2man" --no-info --name "${line#* - }" --include "$see_also" --output "$page.new" "$command"
    mv "$page.new" "$page"
    echo "man_page.sh: wrote ${page##*/}"
  fi
done
