#!/bin/sh
# Starts the program of $VELMORA_PROGRAM over a database file that is no database, from the folder that
# this copy of the script lies in (bench_startup copies its --program into the program folder of its
# runs): a start-up whose database cannot be opened, which bench_startup must report as a limit missed.
folder="$(dirname "$0")"
printf 'This is a text file, not a database, and it is long enough to fill a header.\n' >"$folder/crm_db.sqlite"
cp "$VELMORA_PROGRAM" "$folder/velmora_crm_damaged" && exec "$folder/velmora_crm_damaged" "$@"
