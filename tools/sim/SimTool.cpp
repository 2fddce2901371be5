// dotmason-sim: the controller firmware on a simulated AVR behind a
// pseudo-terminal.

#include "base/Error.h"
#include "base/OutputFile.h"
#include "base/Version.h"
#include "picture/PngWriter.h"
#include "receiver/SerialLine.h"
#include "sim/Board.h"
#include "sim/Firmware.h"
#include "tools/common/StopSignals.h"
#include "tools/lcd/LcdWindow.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

#include <QApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace dm {
namespace {

// Asks whether the file can be read, not just whether it is there, so an unreadable candidate is
// passed over.
bool exists(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

// The reference firmware: beside the program in the build tree, else where
// the package installs it.
std::string defaultFirmware() {
    char self[4096];
    // readlink() adds no terminating zero and returns the length, so the string is built from that
    // count.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string dir(self, static_cast<std::size_t>(length));
        // Keeps the slash: "/usr/bin/dotmason-sim" gives "/usr/bin/", and the second candidate
        // becomes "/usr/bin/../share/dotmason/firmware/dotmason-fw.elf".
        dir = dir.substr(0, dir.rfind('/') + 1);
        for (const char* relative :
             {"firmware/dotmason-fw.elf", "../share/dotmason/firmware/dotmason-fw.elf"})
            if (exists(dir + relative))
                return dir + relative;
    }
    // Returned without a check; if the file is missing, reading it fails in main() with this path.
    return DOTMASON_FIRMWARE_DIR "/dotmason-fw.elf";
}

int run(const SimToolOptions& options, const sim::Firmware& firmware, int argc, char** argv) {
    checkDisplayFor(options.window);
    const int stopSignal = stopOnSignals();
    // Opened before the board, which works on its descriptor, and declared first so that it is
    // closed after the board is gone.
    SerialLine line = SerialLine::openPseudoTerminal();
    sim::Board board(firmware,
                     {line.descriptor(), options.baud, options.xoffLag, options.eepromFile});
    SimSession session(options, board);
    if (!options.png.empty()) // a path that cannot be written shows at once
        writePngFile(SimSession::pixelsOf(board.display()), options.png);
    // Characters sent before the firmware switches its receiver on are lost,
    // as on a board still starting: the line is announced once it listens
    // (or after half a second of the chip's time, for firmware that never does).
    while (!board.receiving() && board.seconds() < 0.5 && board.run(sim::Board::frequency / 1000)) {
    }
    std::printf("Listening on %s\n", line.path().c_str());

    // Shared by two threads: session.run() looks at it before each slice, and either a signal or
    // the end of the run sets it.
    std::atomic<bool> stop{false};
    if (!options.window) {
        std::thread watcher([&] {
            pollfd signal{stopSignal, POLLIN, 0};
            // A poll that times out or is interrupted returns 0 or less and the loop looks at stop
            // again. When the run ends by itself, the join below therefore waits about 100 ms at
            // most.
            while (!stop && ::poll(&signal, 1, 100) <= 0) {
            }
            stop = true;
        });
        session.run(stop);
        // The run may have ended without a signal, by its time limit or a fault; this releases the
        // watcher.
        stop = true;
        watcher.join();
    } else {
        QApplication application(argc, argv);
        // Called from the window's thread while the simulation runs. The two calls lock
        // separately, so a line can arrive one refresh before the picture that belongs to it.
        LcdWindow window(QString::fromStdString("dotmason-sim: " + line.path()), [&session] {
            LcdUpdate update;
            update.pixels = session.takePixels();
            update.lines = session.takeLines();
            return update;
        });
        window.show();
        // A signal makes the descriptor readable, which the event loop notices and turns into an
        // ordinary quit.
        QSocketNotifier notifier(stopSignal, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &application,
                         &QCoreApplication::quit);
        std::thread simulating([&] {
            session.run(stop);
            // Queued for the application's thread, so a run that ends before exec() starts still
            // closes the window.
            QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
        });
        application.exec();
        // After a closed window or a signal the simulation is still running. It must be stopped
        // and joined before the board and session are read below or destroyed.
        stop = true;
        simulating.join();
    }
    // Both branches have finished the simulation here, so its results are read without a lock. The
    // characters and the summary come out even after a fault.
    if (!options.uartOut.empty())
        writeFile(options.uartOut, board.uartOutput());
    std::printf("%s", session.summary().c_str());
    if (const auto& fault = board.fault()) {
        // The fault follows the summary on standard output and goes to standard error with the
        // firmware's path, for callers that keep only one of them.
        std::printf("Fault: PC 0x%04X: %s\n", fault->pc, fault->reason.c_str());
        std::fprintf(stderr, "dotmason-sim: %s: firmware fault at PC 0x%04X: %s\n",
                     firmware.path.c_str(), fault->pc, fault->reason.c_str());
        return 3;
    }
    // Firmware that ends by itself is a normal result with status 0.
    if (board.ended())
        std::printf("The firmware ended (asleep with interrupts off).\n");
    return 0;
}

} // namespace
} // namespace dm

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    dm::SimToolOptions options;
    try {
        options = dm::parseSimToolOptions(argc, argv);
    } catch (const dm::SimUsageError& e) {
        std::fprintf(stderr, "dotmason-sim: %s\n%s", e.problem.c_str(), dm::simToolUsage);
        return 2;
    }
    // Answered before any firmware is read, so --version and --help work without an ELF file.
    if (options.version) {
        std::printf("dotmason-sim %s\n", dm::kVersion);
        return 0;
    }
    if (options.help) {
        std::printf("%s\n%s", dm::simToolUsage, dm::simToolHelp);
        return 0;
    }
    dm::sim::Firmware firmware;
    // Has its own handler because firmware that cannot be read exits with 2, like a bad command
    // line, while errors during the run exit with 1.
    try {
        firmware = dm::sim::readFirmware(options.firmware.empty() ? dm::defaultFirmware()
                                                                  : options.firmware);
    } catch (const dm::Error& e) {
        std::fprintf(stderr, "dotmason-sim: %s\n", e.what());
        return 2;
    }
    try {
        return dm::run(options, firmware, argc, argv);
    } catch (const dm::Error& e) {
        std::fprintf(stderr, "dotmason-sim: %s\n", e.what());
        return 1;
    }
}
