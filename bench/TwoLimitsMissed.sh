#!/bin/sh
# Stands for a benchmark run with one figure taken away that missed a second limit besides it, the line
# of that second figure given as the argument: the check of the cases that take one figure away lets it
# pass where that figure was measured (missed by its value alone) and refuses it where it was not.
echo "the figure                    not measured  (limit 1.00)  MISSED: taken away by --drop-figure"
echo "$1"
echo "LIMITS MISSED: 2 of 3: the figure; another figure"
exit 1
