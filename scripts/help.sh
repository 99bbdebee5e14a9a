# Sourced by the repository's scripts before they do anything: an argument -h or --help
# prints the script's opening comment on stdout and ends it (exit 0), so asking for help never
# runs it.
# shellcheck shell=bash
for ravok_arg in "$@"; do
  if [ "$ravok_arg" = -h ] || [ "$ravok_arg" = --help ]; then
    sed -n '2,/^[^#]/{/^# shellcheck/d;s/^# \{0,1\}//p}' "$0"
    exit 0
  fi
done
unset ravok_arg
