/*
 * Reads two environment variables through the given lookup and builds an InstalledBackends that
 * owns each backend it created and installed. The destructor uninstalls a backend only while it is
 * still the one installed. Each problem becomes one line on the errors stream, and an object is
 * always returned, with none, one or both backends.
 */
#include "app/Backends.h"

#include <ostream>
#include <string>
#include <string_view>

#include "platform/I2cDevSmbus.h"
#include "sim/SimulatedBoard.h"

namespace kestrum {

namespace {

// An environment value as it can be shown within one line of standard error.
std::string OneLine(std::string_view value) {
    // Control characters and DEL become '?': "ye\ns" shows as "ye?s", so the message stays on one
    // line.
    std::string shown(value);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

}  // namespace

InstalledBackends::~InstalledBackends() {
    // A backend installed since by other code is left in place.
    if (usb && InstalledUsbBackend() == usb.get()) InstallUsbBackend(nullptr);
    if (smbus && InstalledSmbusBackend() == smbus.get()) InstallSmbusBackend(nullptr);
}

std::unique_ptr<InstalledBackends> InstallBackendsFromEnvironment(
    const std::function<const char*(const char*)>& getenv, std::ostream& errors) {
    auto installed = std::make_unique<InstalledBackends>();

    const char* simulate = getenv("KESTRUM_SIMULATE");
    // Null becomes empty, so unset and empty both mean no choice and give no complaint.
    const std::string_view simulateValue = simulate ? simulate : "";
    const bool simulated = simulateValue == "1";
    if (simulated) {
        installed->usb = std::make_unique<sim::SimulatedBoard>();
        InstallUsbBackend(installed->usb.get());
    } else if (!simulateValue.empty()) {
        // "yes" or "true" would otherwise pass for an unset variable.
        errors << "kestrum-eval: KESTRUM_SIMULATE is set to \"" << OneLine(simulateValue)
               << "\", which the program does not take: KESTRUM_SIMULATE=1 starts the simulated evaluation "
                  "board\n";
    }

    const char* device = getenv("KESTRUM_SMBUS_DEVICE");
    const bool deviceNamed = device != nullptr && *device != '\0';
    if (deviceNamed) {
        std::string why;
        // On failure Open leaves the pointer empty and fills `why`; nothing is installed.
        installed->smbus = I2cDevSmbus::Open(device, why);
        if (installed->smbus)
            InstallSmbusBackend(installed->smbus.get());
        else
            errors << "kestrum-eval: PC SMBus link not available: " << why << '\n';
    }

    // A named device that failed to open has already reported why, so this hint is only for when
    // no link was asked for.
    if (!simulated && !deviceNamed)
        errors << "kestrum-eval: no link chosen: KESTRUM_SIMULATE=1 starts the simulated evaluation board, "
                  "KESTRUM_SMBUS_DEVICE=/dev/i2c-N names a PC SMBus bus (i2cdetect -l lists them)\n";
    return installed;
}

}  // namespace kestrum
