#!/usr/bin/env bash
# Sourced by run.sh, test.sh and bench.sh: installs the Debian packages of
# scripts/debian-packages.txt that are missing. As root (or through sudo) it runs
# apt-get itself; otherwise it prints the exact command and stops.
ensure_deps() {
  local list="$1/scripts/debian-packages.txt"
  local missing=()
  local pkg rest
  while read -r pkg rest; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    # "NAME cmd=COMMAND": present when COMMAND is on the path, whoever installed it.
    if [[ "$rest" == cmd=* ]] && command -v "${rest#cmd=}" >/dev/null 2>&1; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done <"$list"
  [[ ${#missing[@]} -eq 0 ]] && return 0

  local cmd="apt-get install -y --no-install-recommends ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing missing packages: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive $cmd
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    echo "Installing missing packages through sudo: ${missing[*]}"
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive $cmd
  else
    echo "cakedock needs these Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo $cmd" >&2
    echo "then run this script again." >&2
    exit 1
  fi
}
