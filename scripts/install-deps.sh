#!/usr/bin/env bash
# Installs the Debian packages a fresh machine lacks, through apt-get, as root
# or with sudo, saying which. Usage:
#   install-deps.sh [--no-prompt] [build|clang|tools|test|bench|fuzz|package]...   (default: test)
#   --no-prompt  never ask for a password: give up where sudo would ask
#          (the examples preset's configure installs the tools group so)
#   build  the compiler, CMake and Ninja (the presets' generator): all that
#          `cmake --workflow --preset examples` needs
#   clang  Clang, for the clang preset (`cmake --workflow --preset test-clang`)
#   tools  CLI11, the cross-check tools' argument parser (header-only)
#   test   GoogleTest, RapidCheck, Google Benchmark, CLI11 and PyPy (the
#          judges' Python, for the setter's Python solutions): what
#          `cmake --workflow --preset test` needs besides the build group
#   bench  hyperfine, GNU time, gnuplot;  fuzz  AFL++
#   package  TeX Live and the converters the package checkers render
#          statements with (verifyproblem's statement part, problem2pdf,
#          problem2html, bt pdf)
set -eu
prompt=yes
if [ "${1:-}" = --no-prompt ]; then
  prompt=no
  shift
fi
want=()
for what in "${@:-test}"; do
  case $what in
    build) want+=(g++ cmake ninja-build) ;;
    clang) want+=(clang) ;;
    tools) want+=(libcli11-dev) ;;
    test) want+=(libgtest-dev librapidcheck-dev libbenchmark-dev libcli11-dev pypy3) ;;
    bench) want+=(hyperfine time gnuplot-nox) ;;
    fuzz) want+=(afl++) ;;
    package) want+=(texlive-luatex texlive-latex-extra texlive-fonts-recommended texlive-plain-generic texlive-science
                    ghostscript dvisvgm pandoc tidy latexmk) ;;
    *) echo "install-deps.sh: unknown group '$what' (build, clang, tools, test, bench, fuzz or package)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
# cannot WHY: the packages are not installed; says so, and how to go on.
cannot() {
  echo "install-deps.sh: cannot install ${missing[*]}: $1." >&2
  echo "  Install them yourself (as root: apt-get install ${missing[*]}) and run the command again." >&2
  case " ${*:2} " in
    *" test "*) echo "  Without the tests, cmake --workflow --preset examples builds and runs the programs alone." >&2 ;;
    *" tools "*) echo "  Without CLI11, cmake --workflow --preset examples shows each program's plain output." >&2 ;;
  esac
  exit 1
}
command -v apt-get > /dev/null || cannot "this machine has no apt-get" "${@:-test}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo > /dev/null || cannot "not root, and no sudo" "${@:-test}"
  sudo=sudo
  if [ $prompt = no ]; then
    sudo -n true 2> /dev/null || cannot "not root, and sudo asks for a password" "${@:-test}"
    sudo="sudo -n"
  fi
fi
echo "install-deps.sh: installing the Debian packages ${missing[*]} (for: ${*:-test})" >&2
if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null; }; then
  cannot "apt-get failed" "${@:-test}"
fi
