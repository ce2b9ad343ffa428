#!/usr/bin/env bash
# Writes the man page vexa.1 from the program's own options list (vexa --help).
# Usage: tools/make_manpage.sh PATH/TO/vexa OUT.1
set -euo pipefail
program=$1
out=$2
{
  echo '.TH VEXA 1 "" "vexa" "User Commands"'
  echo '.SH NAME'
  echo 'vexa \- station program for the VEXA amateur-radio packet network'
  echo '.SH SYNOPSIS'
  echo '.B vexa'
  echo '[\fIoptions\fR] [\fB/XXX\fR]'
  echo '.SH DESCRIPTION'
  echo 'vexa reads the monitor lines of a TNC, keeps the lists of the stations it hears, draws them'
  echo 'on vector maps and transmits its own position, status, objects and messages on growing'
  echo 'periods. It runs in a window, or headless as a service (see \fB\-\-service\fR).'
  echo '.SH OPTIONS'
  "$program" --help | tail -n +2 | while IFS= read -r line; do
    # "  --dir DIR       text" starts an option, as does "  --long-option ARG" alone on its line; a
    # line indented further continues its text.
    if [[ ${line:0:3} == "   " ]]; then
      text=${line#"${line%%[! ]*}"}
      echo "${text//-/\\-}"
    elif [[ $line =~ ^\ \ ([^\ ]([^\ ]|\ [^\ ])*)\ \ +(.*)$ ]]; then
      option=${BASH_REMATCH[1]}
      text=${BASH_REMATCH[3]}
      echo '.TP'
      echo "\\fB${option//-/\\-}\\fR"
      echo "${text//-/\\-}"
    elif [[ $line =~ ^\ \ (-[^\ ]([^\ ]|\ [^\ ])*)$ ]]; then
      # An option too long for the column stands alone; its text follows indented.
      option=${BASH_REMATCH[1]}
      echo '.TP'
      echo "\\fB${option//-/\\-}\\fR"
    else
      text=${line#"${line%%[! ]*}"}
      echo "${text//-/\\-}"
    fi
  done
  echo '.SH FILES'
  echo 'The station directory holds CFIG62.VEX (the settings), MAPLIST.VEX and MAPS (the maps),'
  echo 'RESTORE.TNC, and the BAKS, HSTS and LOGS folders. The default maps and the demo station are'
  echo 'installed in /usr/share/vexa.'
  echo '.SH SEE ALSO'
  echo 'systemctl(1), journalctl(1); the unit vexa@.service runs one station directory as a service.'
} > "$out"
