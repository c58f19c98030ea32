#!/usr/bin/env bash
# Drives the bash completion of wendra-cli as bash does on Tab, in a folder with a few files,
# and checks what it offers. Also checks that it knows every command that wendra-cli lists.
#   checkcompletion.sh COMPLETION_FILE WENDRA_CLI
set -uo pipefail
completion=$(realpath "$1")
cli=$(realpath "$2")

source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir plans
touch plan.wdproj notes.txt logo.png photo.JPG drawing.svg plans/inner.wdproj old.pdf plan.xml

failures=0

# offers LINE EXPECTED: what Tab offers at the end of LINE, sorted, space-separated.
offers()
{
    local line=$1 expected=$2
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _wendra_cli wendra-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
    if [[ $got != "$expected" ]]; then
        echo "FAIL: '$line' offers '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}

offers 'wendra-cli ' '--help --version check csv export handout holidays import layout logo mspdi normalize pages pdf sample'
offers 'wendra-cli h' 'handout holidays'
offers 'wendra-cli holidays ' ''
offers 'wendra-cli holidays 2027 ' 'plan.wdproj plans'
offers 'wendra-cli holidays 2027 plan.wdproj ' ''
offers 'wendra-cli holidays -' '--help'
offers 'wendra-cli p' 'pages pdf'
offers 'wendra-cli normalize ' 'plan.wdproj plans'
offers 'wendra-cli normalize plan.wdproj ' ''
offers 'wendra-cli csv plan.wdproj ' '--help --output -o'
offers 'wendra-cli csv plan.wdproj -o ' 'plans'
offers 'wendra-cli csv plan.wdproj --output ' 'plans'
offers 'wendra-cli csv plan.wdproj --output=' 'plans'
offers 'wendra-cli mspdi plan.wdproj -o ' 'plan.xml plans'
offers 'wendra-cli import ' 'notes.txt plan.xml plans'
offers 'wendra-cli import plan.xml ' '--help --output -o'
offers 'wendra-cli import plan.xml -o ' 'plan.wdproj plans'
offers 'wendra-cli layout ' 'plan.wdproj plans'
offers 'wendra-cli layout plan.wdproj --pa' '--pages --paper'
offers 'wendra-cli layout plan.wdproj --paper ' 'A1 A2 A3 A4'
offers 'wendra-cli layout plan.wdproj --fit=c' 'custom'
offers 'wendra-cli layout plan.wdproj --margins ' 'large normal small'
offers 'wendra-cli layout plan.wdproj --split auto --full-page ' 'off on'
offers 'wendra-cli layout plan.wdproj --scale ' ''
offers 'wendra-cli layout --orientation l' 'landscape'
offers 'wendra-cli layout --margins small ' 'plan.wdproj plans'
offers 'wendra-cli pdf plan.wdproj -o ' 'old.pdf plans'
offers 'wendra-cli pdf plan.wdproj -' '--fit --full-page --help --margins --orientation --output --pages --paper --scale --split -o'
offers 'wendra-cli pages plan.wdproj --d' '--dpi'
offers 'wendra-cli check ' 'plan.wdproj plans'
offers 'wendra-cli check plan.wdproj ' '--help --json'
offers 'wendra-cli export ' 'plan.wdproj plans'
offers 'wendra-cli export plan.wdproj --f' '--fit --format --full-page'
offers 'wendra-cli export plan.wdproj --format ' 'csv mspdi pdf png'
offers 'wendra-cli export plan.wdproj --format mspdi -o ' 'plan.xml plans'
offers 'wendra-cli export plan.wdproj --format=c' 'csv'
offers 'wendra-cli export plan.wdproj --format pdf -o ' 'old.pdf plans'
offers 'wendra-cli export plan.wdproj --format png -o ' 'plans'
offers 'wendra-cli export plan.wdproj --format=png --output ' 'plans'
offers 'wendra-cli export plan.wdproj --format csv -o ' 'plans'
offers 'wendra-cli pages plan.wdproj -o ' 'plans'
offers 'wendra-cli handout ' 'plan.wdproj plans'
offers 'wendra-cli handout plan.wdproj --w' '--weeks --whole-project'
offers 'wendra-cli handout plan.wdproj --format ' 'csv ics pdf'
offers 'wendra-cli handout plan.wdproj --format ics -o ' 'plans'
offers 'wendra-cli handout plan.wdproj -o ' 'old.pdf plans'
offers 'wendra-cli logo ' 'drawing.svg logo.png photo.JPG plans'
offers 'wendra-cli logo logo.png --type ' 'image/jpeg image/png image/svg+xml'

# Every command and option of the tool's own help is completed.
help=$("$cli" --help)
for command in $(sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help"); do
    offers "wendra-cli $command" "$command"
done
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    if ! grep -q -- "$option\b" "$completion"; then
        echo "FAIL: $option of wendra-cli --help is not completed"
        failures=$((failures + 1))
    fi
done

exit $((failures > 0))
