#!/bin/sh
# Stands for a benchmark run with one figure taken away that missed a second limit besides it: the check
# of the cases that take one figure away must refuse it.
echo "the figure                    not measured  (limit 1.00)  MISSED: taken away by --drop-figure"
echo "another figure                        2.00  (limit 1.00)  MISSED"
echo "LIMITS MISSED: 2 of 3: the figure; another figure"
exit 1
