#!/bin/sh
# Starts a program under valgrind's memcheck, for the case runner's
# --launcher: memcheck sees a byte that was never written reach a file or a
# decision, which AddressSanitizer does not. The program's own exit status
# comes through; an error that memcheck finds makes it 99, which is none of
# kildekort's (0, 1, 2), so that the case fails, and memcheck's report on
# standard error shows what it found. No suppressions: the run must be
# clean as it is. The program ends by exiting with its memory in use, so a
# leak check would say nothing.
#
# Usage: memcheck.sh PROGRAM [ARGUMENT...]
exec valgrind --quiet --error-exitcode=99 --track-origins=no --leak-check=no \
  "$@"
