#!/bin/bash
# SPDX-License-Identifier: MIT
# The bash completion of lumigal-cli, called as bash calls it: the command line split into
# COMP_WORDS the way readline splits it (at blanks and around '='), the completion function
# run, COMPREPLY compared with what the case expects.
#   completion.sh LUMIGAL_CLI COMPLETION_FILE BASH_COMPLETION SCRATCH_DIR
set -u
cli=$1
scratch=$4
# shellcheck source=/dev/null
source "$3"
# shellcheck source=/dev/null
source "$2"

rm -rf "$scratch"
mkdir -p "$scratch/album" "$scratch/archive"
cd "$scratch" || exit 1
export XDG_CONFIG_HOME=$scratch/config

# Completes LINE (the program's words after it) with the cursor at its end; prints the replies,
# sorted, on one line.
complete_line()
{
    local line="$cli $1" word part
    COMP_WORDS=()
    for word in $line; do
        while [[ $word == *=* ]]; do
            part=${word%%=*}
            [ -n "$part" ] && COMP_WORDS+=("$part")
            COMP_WORDS+=("=")
            word=${word#*=}
        done
        [ -n "$word" ] && COMP_WORDS+=("$word")
    done
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _lumigal_cli 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
# what is typed | the replies expected
while IFS='|' read -r typed expected; do
    [ -z "$typed" ] && continue
    got=$(complete_line "$typed")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: \"lumigal-cli $typed<TAB>\" offered \"$got\", expected \"$expected\"" >&2
        failures=$((failures + 1))
    fi
done <<'CASES'
--sty|--style=
--thumb|--thumb-size= --thumbnails
--style=|classic modern
--style=mo|modern
--style |classic modern
--style mo|modern
--set=Thumbnails.Cr|Thumbnails.Create=
--set Thumbnails.Cr|Thumbnails.Create=
--set=Thumbnails.Create=|0 1
--set Thumbnails.Create=|0 1
--set Thumbnails.Create=1|1
--set Misc.Column=|1 24
--set Pictures.Amount=|1 12 255
--set Nothing.Here=|
--quiet=|
a|album archive
--recursive al|album
CASES
[ $failures -eq 0 ] && echo "both option forms and key values complete"
