/*
 * Checks how InstallBackendsFromEnvironment reads KESTRUM_SIMULATE and KESTRUM_SMBUS_DEVICE
 * through a lookup it is given. It installs either the simulated board as the USB backend or an
 * SMBus backend. For each reason no link results, it writes one line to the error stream. The
 * object it returns owns what was installed, so each test keeps it alive in a local and uninstalls
 * by letting it go out of scope. NoLinkTest then runs start-up through ProbeLinks and checks that
 * the fatal message box repeats exactly the diagnostic lines.
 */
#include "app/Backends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/General.h"
#include "sim/SimulatedBoard.h"
#include "support/Fixture.h"

namespace kestrum {
namespace {

// Name lookup in the shape of getenv: an unset name yields nullptr, and a set name yields a
// pointer into the map's own string.
struct Environment {
    std::map<std::string, std::string> values;
    const char* operator()(const char* name) const {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    }
};

// Counts newline characters only, so "a\nb\n" gives 2 and a last line without a newline is not
// counted; every diagnostic line ends in '\n'.
size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Backends, NothingChosenMeansBothLibrariesAreAbsentAndSaysHowToChoose) {
    // An unset variable and one set to the empty string must both count as no choice made.
    const Environment nothingChosen[] = {
        Environment{},
        Environment{{{"KESTRUM_SIMULATE", ""}, {"KESTRUM_SMBUS_DEVICE", ""}}},
    };
    for (const Environment& environment : nothingChosen) {
        std::ostringstream errors;
        // Kept in a named local so the installation lasts until the end of the iteration.
        auto installed = InstallBackendsFromEnvironment(environment, errors);
        EXPECT_EQ(InstalledUsbBackend(), nullptr);
        EXPECT_EQ(InstalledSmbusBackend(), nullptr);
        // With neither backend present, calls into either library throw LibraryNotFound.
        EXPECT_THROW(ReadSmbus(0, 0), LibraryNotFound);
        EXPECT_THROW(LoadFirmWare("x"), LibraryNotFound);

        const std::string text = errors.str();
        // rfind with start 0 can match only at position 0, so comparing with 0 is a prefix test.
        EXPECT_EQ(text.rfind("kestrum-eval: no link chosen", 0), 0u) << text;
        EXPECT_EQ(LineCount(text), 1u) << text;
        EXPECT_TRUE(text.ends_with('\n'));
        for (const char* hint : {"KESTRUM_SIMULATE=1", "simulated evaluation board",
                                 "KESTRUM_SMBUS_DEVICE=/dev/i2c-N", "i2cdetect -l"})
            EXPECT_NE(text.find(hint), std::string::npos) << hint;
    }
}

TEST(Backends, SimulateInstallsTheBoardBehindTheAdapterOnlyWithoutAWord) {
    std::ostringstream errors;
    {
        // The inner block ends the owner's life at its closing brace, which the next check relies
        // on.
        auto installed = InstallBackendsFromEnvironment(Environment{{{"KESTRUM_SIMULATE", "1"}}}, errors);
        EXPECT_NE(dynamic_cast<sim::SimulatedBoard*>(InstalledUsbBackend()), nullptr);
        EXPECT_EQ(InstalledSmbusBackend(), nullptr);
    }
    EXPECT_EQ(InstalledUsbBackend(), nullptr) << "uninstalled with its owner";
    EXPECT_EQ(errors.str(), "");

    // "0" is not the accepted value, so no board is installed.
    auto other = InstallBackendsFromEnvironment(Environment{{{"KESTRUM_SIMULATE", "0"}}}, errors);
    EXPECT_EQ(InstalledUsbBackend(), nullptr);
}

TEST(Backends, ASimulateValueOtherThanOneIsReportedWithTheValueTaken) {
    // Only the exact text "1" is accepted; even " 1" with a leading space is reported.
    for (const char* value : {"yes", "0", "true", " 1"}) {
        for (const char* device : {"", "/dev/null"}) {
            std::ostringstream errors;
            auto installed = InstallBackendsFromEnvironment(
                Environment{{{"KESTRUM_SIMULATE", value}, {"KESTRUM_SMBUS_DEVICE", device}}}, errors);
            EXPECT_EQ(InstalledUsbBackend(), nullptr) << value;
            const std::string text = errors.str();
            EXPECT_EQ(text.rfind("kestrum-eval: KESTRUM_SIMULATE is set to \"" + std::string(value) +
                                     "\", which the program does not take: KESTRUM_SIMULATE=1 starts",
                                 0),
                      0u)
                << text;
            // Then what else holds: no link chosen and how to choose one, or why the bus failed.
            EXPECT_EQ(LineCount(text), 2u) << text;
            // With a device named, the second line gives why the bus failed; with an empty device,
            // the no-link hint.
            const char* next = *device ? "\nkestrum-eval: PC SMBus link not available: "
                                       : "\nkestrum-eval: no link chosen: ";
            EXPECT_NE(text.find(next), std::string::npos) << text;
        }
    }
    std::ostringstream errors;
    // A newline inside the value is printed as '?', so the report stays on one line.
    auto installed = InstallBackendsFromEnvironment(Environment{{{"KESTRUM_SIMULATE", "a\nb"}}}, errors);
    EXPECT_EQ(errors.str().rfind("kestrum-eval: KESTRUM_SIMULATE is set to \"a?b\"", 0), 0u) << "one line";
}

TEST(Backends, AnI2cDeviceThatCannotBeOpenedOrIsNoAdapterIsReported) {
    // Both a missing path and a device that is not an adapter must be reported with the device
    // named.
    for (const char* device : {"/dev/i2c-does-not-exist", "/dev/null"}) {
        std::ostringstream errors;
        auto installed =
            InstallBackendsFromEnvironment(Environment{{{"KESTRUM_SMBUS_DEVICE", device}}}, errors);
        EXPECT_EQ(InstalledSmbusBackend(), nullptr) << device;
        EXPECT_EQ(errors.str().rfind("kestrum-eval: PC SMBus link not available: ", 0), 0u) << errors.str();
        // Since a bus was chosen, no extra "no link chosen" line is added.
        EXPECT_EQ(LineCount(errors.str()), 1u) << "a bus was chosen: " << errors.str();
        EXPECT_NE(errors.str().find(device), std::string::npos) << errors.str();
    }
}

// Start-up as the program runs it, links chosen through the diagnostics it writes to
// standard error: when none can be had, the box that ends it repeats them.
class NoLinkTest : public test::KestrumTest {};

TEST_F(NoLinkTest, TheBoxKeepsItsTextAndItsDetailsSayWhatWasTriedAndWhatToDo) {
    // The expected reason when simulating while the firmware file is absent from the fixture's
    // temporary folder.
    const std::string firmware = "kestrum-eval: USB adapter not available: firmware file " +
                                 TempPath("KestrumFW.Hex") + " is missing\n";
    const std::pair<Environment, std::vector<std::string>> starts[] = {
        {Environment{}, {"kestrum-eval: no link chosen: "}},
        {Environment{{{"KESTRUM_SIMULATE", "yes"}}},
         {"kestrum-eval: KESTRUM_SIMULATE is set to \"yes\"", "kestrum-eval: no link chosen: "}},
        {Environment{{{"KESTRUM_SIMULATE", "1"}, {"KESTRUM_SMBUS_DEVICE", "/dev/i2c-does-not-exist"}}},
         {"kestrum-eval: PC SMBus link not available: ", firmware}},
    };
    for (const auto& [environment, reasons] : starts) {
        // Seams are reinstalled each round so Diagnostics() writes into the fixture's buffer, and
        // leftovers from the previous round are cleared below.
        InstallSeams({&messages, &fileDialogs, &clock, &programEnd, &shell, &diagnostics});
        diagnostics.str("");
        messages.shown.clear();
        programEnd.exits.clear();
        // Removes any USB backend installed beforehand, so only what this environment installs is
        // probed.
        InstallUsbBackend(nullptr);
        auto installed = InstallBackendsFromEnvironment(environment, Diagnostics());
        EXPECT_THROW(ProbeLinks(), ProgramEnded);
        ExpectFatalEnd("USB/SMBus Hardware not detected");
        ASSERT_FALSE(messages.shown.empty());
        const std::string& details = messages.shown[0].details;
        // The details are byte for byte what went to the diagnostics stream.
        EXPECT_EQ(details, diagnostics.str()) << "the lines standard error shows";
        // One line per expected reason, nothing more.
        EXPECT_EQ(LineCount(details), reasons.size()) << details;
        for (const std::string& reason : reasons)
            EXPECT_NE(details.find(reason), std::string::npos) << reason;
    }
}

}  // namespace
}  // namespace kestrum
