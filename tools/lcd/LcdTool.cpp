// dotmason-lcd: the reference LCD controller on a serial line.

#include "base/Error.h"
#include "base/Text.h"
#include "base/Version.h"
#include "picture/PngWriter.h"
#include "receiver/LineLoop.h"
#include "receiver/Receiver.h"
#include "receiver/SerialLine.h"
#include "tools/common/StopSignals.h"
#include "tools/lcd/LcdOptions.h"
#include "tools/lcd/LcdPicture.h"
#include "tools/lcd/LcdWindow.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace dm {
namespace {

// Prints the report, writes the picture after each frame and keeps what the
// window shows. Called on the receiving thread; the window reads through take().
class ToolReport : public ReceiverReport {
public:
    ToolReport(const LcdToolOptions& options, bool window) : options_(options), window_(window) {}

    // The receiver takes the report in its constructor, so the report learns of the receiver only
    // afterwards. frameDone() dereferences receiver_, so this call must come before the first
    // frame. It also gives the window a picture to show before any frame arrives.
    void attach(const Receiver& receiver) {
        receiver_ = &receiver;
        std::lock_guard lock(mutex_);
        pending_.pixels = lcdPicture(receiver.lcd());
    }

    // A line of the tool's own, printed even when quiet.
    void announce(const std::string& text) {
        std::printf("%s\n", text.c_str());
        // Only a window empties the queue through take(); without one the lines would pile up for
        // the whole run.
        if (window_) {
            std::lock_guard lock(mutex_);
            pending_.lines.push_back(text);
        }
    }

    void line(Kind kind, const std::string& text) override {
        std::string shown = latin1ToUtf8(text);
        if (kind == Kind::Warning)
            shown = "warning: " + shown;
        else if (kind == Kind::Note)
            shown = "  " + shown;
        // Quiet silences notes and ordinary lines on standard output, but not warnings. The window
        // gets every line either way.
        if (kind == Kind::Warning || !options_.quiet)
            std::printf("%s\n", shown.c_str());
        if (window_) {
            std::lock_guard lock(mutex_);
            pending_.lines.push_back(std::move(shown));
        }
    }

    void frameDone() override {
        // The picture is made and written to its file before the lock is taken, so the window's
        // take() does not wait for the disk.
        const Image pixels = lcdPicture(receiver_->lcd());
        if (!options_.png.empty()) {
            try {
                writePngFile(pixels, options_.png);
            } catch (const Error& e) {
                // A failed write does not end the session: it becomes a warning, counted here for
                // run() to add to the receiver's. line() locks mutex_ itself, so it must not be
                // called with the lock held.
                ++ownWarnings_;
                line(Kind::Warning, e.what());
            }
        }
        if (window_) {
            std::lock_guard lock(mutex_);
            // A newer picture replaces one not yet fetched, so a slow window skips to the latest,
            // while lines queue up and none is dropped.
            pending_.pixels = pixels;
        }
    }

    // Warnings of the tool itself (a picture it could not write).
    std::uint64_t ownWarnings() const { return ownWarnings_; }

    LcdUpdate take() {
        std::lock_guard lock(mutex_);
        // Leaves an empty update behind: each line is handed out once, and pixels stays empty
        // until the next frame.
        return std::exchange(pending_, {});
    }

private:
    const LcdToolOptions& options_;
    bool window_;
    const Receiver* receiver_ = nullptr;
    // Needs no lock: run() reads it only once receiving is over, after the join when there is a
    // window.
    std::uint64_t ownWarnings_ = 0;
    std::mutex mutex_;
    LcdUpdate pending_;
};

int run(const LcdToolOptions& options, int argc, char** argv) {
    checkDisplayFor(options.window);
    const int stop = stopOnSignals();
    ToolReport report(options, options.window);
    Receiver receiver(options.setup, options.eepromFile, report);
    report.attach(receiver);
    if (!options.png.empty())
        writePngFile(lcdPicture(receiver.lcd()), options.png); // a bad path shows at once
    SerialLine line = options.device.empty()
                          ? SerialLine::openPseudoTerminal()
                          : SerialLine::openDevice(options.device, options.pacing.baud);
    report.announce("Listening on " + line.path());
    LineLoop loop(line.descriptor(), options.pacing, receiver.parser());

    // Written by the receiving thread in window mode and read only after join(), so it needs no
    // lock.
    std::string failure;
    if (!options.window) {
        try {
            loop.run(stop);
        } catch (const Error& e) {
            failure = e.what();
        }
    } else {
        QApplication application(argc, argv);
        LcdWindow window(QString::fromStdString("dotmason-lcd: " + line.path()),
                         [&report] { return report.take(); });
        window.show();
        // An exception leaving a thread's function would end the process, so the error is kept as
        // text and reported after the join.
        std::thread receiving([&] {
            try {
                loop.run(stop);
            } catch (const Error& e) {
                failure = e.what();
            }
            // Queued, so that quit() runs in the application's thread. If receiving ends before
            // exec() has started, the call waits for the event loop; a direct quit() would have no
            // effect then.
            QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
        });
        application.exec();
        // The event loop also ends when the window is closed, with the line still being received.
        // The request ends loop.run(), without which join() would keep waiting.
        requestStop();
        receiving.join();
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "dotmason-lcd: %s: %s\n", line.path().c_str(),
                     latin1ToUtf8(failure).c_str());
        return 1;
    }
    // Comes before the summary and the strict check, so that warnings it raises count in both.
    receiver.parser().endOfSession();
    std::printf("Summary: %s\n", receiver.summary().c_str());
    // With strict, no receiver warnings and one picture that could not be written give 0 + 1 > 0,
    // so status 1. Without strict the status is 0 whatever the counts.
    return options.strict && receiver.counts().warnings + report.ownWarnings() > 0 ? 1 : 0;
}

} // namespace
} // namespace dm

int main(int argc, char** argv) {
    // Line buffering makes each line appear at once even when the output is a pipe or a file, so a
    // script can wait for the path.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    dm::LcdToolOptions options;
    try {
        options = dm::parseLcdToolOptions(argc, argv);
    } catch (const dm::LcdUsageError& e) {
        std::fprintf(stderr, "dotmason-lcd: %s\n%s", e.problem.c_str(), dm::lcdToolUsage);
        return 2;
    }
    if (options.version) {
        std::printf("dotmason-lcd %s\n", dm::kVersion);
        return 0;
    }
    if (options.help) {
        std::printf("%s\n%s", dm::lcdToolUsage, dm::lcdToolHelp);
        return 0;
    }
    try {
        return dm::run(options, argc, argv);
    } catch (const dm::Error& e) {
        std::fprintf(stderr, "dotmason-lcd: %s\n", dm::latin1ToUtf8(e.what()).c_str());
        return 1;
    }
}
