# shellcheck shell=bash disable=SC2034
# Sourced by the real-host tests: the bundle's instance lock of the test's
# own. The instrument plant (InstrumentPlant.cpp), preloaded into a host,
# names it before the host makes an instance, so the host neither takes the
# user's lock nor finds it held by a host of the user's with the plug-in open.
#   source own-lock.sh <plugin_instrument_plant>
#   planted <program> <the pocketVERSAL.so the host loads>
# fills the array plant_env with the environment that plants the lock into
# the program of that name. own_lock_file is the lock's file, for the test to
# remove when it ends.
own_lock_plant=$(realpath "${1:?usage: source own-lock.sh <plugin_instrument_plant>}")
own_lock_name="test-$$-realhost"
own_lock_file="/tmp/pocketVERSAL-$(id -u)/$own_lock_name"

planted() {
  plant_env=(LD_PRELOAD="$own_lock_plant" PV_PLANT_HOST="$1" PV_PLANT_BUNDLE="$2" PV_PLANT_LOCK="$own_lock_name")
}
