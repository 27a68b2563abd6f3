#!/usr/bin/env bash
# Writes the man page of one command from its --help and --version, with
# help2man. Usage: man_page.sh HELP2MAN COMMAND PAGE. The page's NAME line is
# the first sentence of the help's first line.
set -eu
help2man=$1 command=$2 page=$3
what=$("$command" --help | sed -e '1!d' -e 's/\. .*//' -e 's/\.$//')
"$help2man" --no-info --name "$what" --output "$page" "$command"
