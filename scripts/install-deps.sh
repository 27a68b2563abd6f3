#!/usr/bin/env bash
# Installs the Debian packages that the tests, benchmarks or fuzzing need and a
# fresh machine lacks. Usage: install-deps.sh [test|bench|fuzz]...
set -eu
want=()
for what in "${@:-test}"; do
  case $what in
    test) want+=(librapidcheck-dev libgtest-dev libbenchmark-dev) ;;
    bench) want+=(hyperfine time gnuplot-nox) ;;
    fuzz) want+=(afl++) ;;
    *) echo "install-deps.sh: unknown group '$what' (test, bench or fuzz)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "install-deps.sh: installing ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
