#!/bin/sh
# A setter's generator: $1 copies of a triangle.
echo "$1"
i=0
while [ "$i" -lt "$1" ]; do echo "3 3"; echo "1 2"; echo "2 3"; echo "3 1"; i=$((i + 1)); done
