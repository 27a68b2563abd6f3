#!/bin/sh
# A setter's generator that gives up: no test comes of it.
echo "no luck with $1" >&2
exit 1
