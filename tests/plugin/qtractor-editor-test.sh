#!/usr/bin/env bash
# Qtractor's engine runs on the ALSA sequencer, which a machine without sound
# hardware in its kernel does not have: nothing of a session can be tried here.
echo "Qtractor's engine needs the ALSA sequencer (/dev/snd/seq), which this machine does not have: skipped."
exit 77
