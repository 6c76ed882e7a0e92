#!/usr/bin/env bash
# scripts/check-clean-machine.sh [--cpus=N] [--no-sys] [--keep] [folder]
# scripts/check-clean-machine.sh --check-run-output=CODE LOG
#
# Tries the README's two commands as a new user on a fresh Debian 12 machine would: makes a clean
# Debian root (mmdebstrap, variant "apt": the essential packages and apt, nothing else) from this
# machine's configured package sources, copies the checkout into it and runs there
#
#   scripts/run.sh    no game is there, so it must set up, build, and end with the start-up
#                     message (exit code 1); SDL's dummy video driver stands in for a display
#   scripts/test.sh   must build everything and pass every test
#
# and says how long each step took. The root lives in `folder` (default: a new folder under
# ${TMPDIR:-/var/tmp}) and is removed afterwards unless --keep is given. --cpus=N runs the two
# commands on N processors (the scripts build with one job per processor). --no-sys leaves sysfs
# unmounted in the root, as in many containers and chroots: nothing may rely on /sys there.
# --check-run-output=CODE LOG only checks a run without a game (its exit code and its output in
# the file LOG) as the first command's step does, and builds no root: the tests run it on the
# program's own output, so that a change of the start-up message cannot break this script unseen.
#
# Needs root (the root is made with chroot and mounts, each run in a mount namespace of its own so
# that nothing stays mounted) and the network access apt has. Not part of CI (.ci/run).
set -euo pipefail
invoked_from=$(pwd)
cd "$(dirname "$0")/.."
checkout=$(pwd)

# The first command's run, without a game: it ends with status 1 and the start-up message that
# names the folders searched for the game's image and says where to put it.
check_run_output() {  # check_run_output <exit code> <log file>
  local code="$1" log="$2" want
  for want in "No game found: there is no default.xex in" "Put default.xex in"; do
    if ! grep -qF -- "$want" "$log"; then
      echo "check-clean-machine: scripts/run.sh ended with $code, and without the start-up" \
        "message (no \"$want\")" >&2
      return 1
    fi
  done
  if [ "$code" -ne 1 ]; then
    echo "check-clean-machine: scripts/run.sh ended with $code, not 1, after the start-up message" >&2
    return 1
  fi
}

cpus=""
keep=0
sys=1
root=""
check_code=""
for arg in "$@"; do
  case "$arg" in
    --check-run-output=*) check_code="${arg#--check-run-output=}" ;;
    --cpus=*) cpus="${arg#--cpus=}" ;;
    --keep) keep=1 ;;
    --no-sys) sys=0 ;;
    -h | --help)
      sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      echo "check-clean-machine: unknown option $arg" >&2
      exit 2
      ;;
    *) root="$arg" ;;
  esac
done
if [ -n "$check_code" ]; then
  [ -z "$root" ] || [[ "$root" = /* ]] || root="$invoked_from/$root"
  if ! [[ "$check_code" =~ ^[0-9]+$ ]] || [ -z "$root" ] || ! [ -f "$root" ]; then
    echo "check-clean-machine: --check-run-output=CODE LOG wants an exit code and a log file" >&2
    exit 2
  fi
  check_run_output "$check_code" "$root"
  exit
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "check-clean-machine: run this as root (it uses chroot and mounts)" >&2
  exit 2
fi
if [ -n "$cpus" ] && ! [[ "$cpus" =~ ^[1-9][0-9]*$ ]]; then
  echo "check-clean-machine: --cpus wants a whole number, not '$cpus'" >&2
  exit 2
fi

# The package sources this machine is configured with, and its release.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE '^[[:space:]]*(deb|Types:)' "$f" && sources+=("$f")
done
if ((${#sources[@]} == 0)); then
  echo "check-clean-machine: this machine has no package sources configured" >&2
  exit 1
fi
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ -z "$suite" ]; then
  echo "check-clean-machine: /etc/os-release names no release" >&2
  exit 1
fi

if [ -z "$root" ]; then
  root=$(mktemp -d "${TMPDIR:-/var/tmp}/qf-clean-machine.XXXXXX")
elif [ -e "$root" ] && [ -n "$(ls -A "$root")" ]; then
  echo "check-clean-machine: $root is not empty" >&2
  exit 2
fi
mkdir -p "$root"
root=$(cd "$root" && pwd)
timings=()
cleanup() {
  if ((${#timings[@]})); then
    echo "=== time taken"
    printf '%s\n' "${timings[@]}"
  fi
  if ((keep)); then
    echo "check-clean-machine: the root stays in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

step() {  # step <name> <command...>: runs and times one step
  local name="$1" start end
  shift
  echo "=== $name"
  start=$(date +%s)
  "$@"
  end=$(date +%s)
  timings+=("$(printf '%-40s %5d s' "$name" $((end - start)))")
}

# Runs a command inside the root: proc, sys (unless --no-sys) and the host's devices are mounted in
# a mount namespace of the command's own, so they go when it ends, whatever way it ends.
in_root() {
  local pin=()
  [ -n "$cpus" ] && pin=(taskset -c "0-$((cpus - 1))")
  "${pin[@]}" unshare --mount --propagation private bash -euo pipefail -c '
    root="$1"
    sys="$2"
    shift 2
    mount -t proc proc "$root/proc"
    [ "$sys" = 1 ] && mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"' in_root "$root" "$sys" "$@"
}

make_root() {
  if ! command -v mmdebstrap >/dev/null; then
    echo "check-clean-machine: installing mmdebstrap on this machine"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
  fi
  mmdebstrap --variant=apt --mode=root --quiet "$suite" "$root" "${sources[@]}"
  # Name resolution for apt inside the root.
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}

copy_checkout() {
  mkdir -p "$root/root/quillfang"
  if git -C "$checkout" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # What is committed or would be (tracked and new files), not the build folders.
    git -C "$checkout" ls-files -z --cached --others --exclude-standard |
      tar -C "$checkout" --null -T - -cf - | tar -C "$root/root/quillfang" -xf -
  else
    tar -C "$checkout" --exclude=./build -cf - . | tar -C "$root/root/quillfang" -xf -
  fi
}

run_without_a_game() {
  local log="$root/root/run.log" code=0
  in_root bash -c 'cd /root/quillfang && SDL_VIDEODRIVER=dummy scripts/run.sh' 2>&1 |
    tee "$log" || code=$?
  check_run_output "$code" "$log"
}

run_the_tests() {
  in_root bash -c 'cd /root/quillfang && scripts/test.sh'
}

echo "check-clean-machine: Debian $suite from ${sources[*]}, in $root${cpus:+, on $cpus processors}"
step "make a clean Debian root (mmdebstrap)" make_root
step "copy the checkout in" copy_checkout
step "scripts/run.sh (set-up, build, start)" run_without_a_game
step "scripts/test.sh (build, every test)" run_the_tests
echo "=== every step passed"
