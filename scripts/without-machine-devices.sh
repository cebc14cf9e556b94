# Sourced by the test scripts whose programs start SDL outside ctest's tests of the default build:
# Wine's bus driver under ./test windows, the fuzzed SDL stand-ins under ./test fuzz.
#   rerun_without_machine_devices SCRIPT [ARGUMENT...]
# runs SCRIPT again under build/bin/without-machine-devices (tests/support/machinedevices.h), where
# no device of the machine is in reach, unless this process already runs that way.
rerun_without_machine_devices() {
  local launcher=build/bin/without-machine-devices
  cmake --preset default > /dev/null
  cmake --build --preset default --target without-machine-devices > /dev/null
  if ! "$launcher" --hidden; then
    exec "$launcher" "$@"
  fi
}
