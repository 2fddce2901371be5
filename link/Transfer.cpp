#include "link/Transfer.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/IntText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>
#include <utility>

namespace dm {

namespace {

constexpr char portNotOpen[] = "Com Port not open!";
constexpr char fileMissing[] = "File Does not exist!";
constexpr char sizeNotSet[] = "Lcd X and Y values must be set first!";
// A line that moves at all keeps the transfer going however long it takes;
// one where nothing leaves for this much longer than the write time-out has
// stopped. (A pseudo-terminal whose reader is paced like a 19200 baud line
// takes nothing for up to a second and more while the reader works through
// the kilobytes it holds.)
constexpr int graceMilliseconds = 1000;

bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error) &&
           !std::filesystem::is_directory(path, error);
}

std::string countText(std::size_t sent, std::size_t total) {
    return std::to_string(sent) + " of " + std::to_string(total) + " characters sent";
}

std::int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string readFirstLine(const std::string& path) {
    InputFile file(path);
    std::string line;
    char block[4096];
    while (const std::size_t n = file.read(block, sizeof block)) {
        const std::string_view text(block, n);
        const auto end = text.find_first_of("\r\n");
        line += text.substr(0, end);
        if (end != std::string_view::npos)
            break;
    }
    return line;
}

Transfers::Transfers(SerialPort& port, TransferView& view, Clock clock)
    : port_(port), view_(view), clock_(clock ? std::move(clock) : Clock(steadyMilliseconds)) {
    port_.setEvents(this);
}

Transfers::~Transfers() {
    if (run_) {
        port_.stopTimer();
        port_.discardOutput();
    }
    port_.setEvents(nullptr);
}

void Transfers::refuseIfRunning() const {
    if (run_)
        throw Error("A transfer is already running");
}

bool Transfers::portReady() {
    if (port_.connected())
        return true;
    view_.showMessage(portNotOpen);
    return false;
}

void Transfers::resizeAndReopen(std::size_t length) {
    if (port_.connected())
        port_.close();
    port_.setOutputSize(static_cast<int>(length));
    port_.open();
}

std::optional<std::string> Transfers::pictureMessage(const FrameBuilder& buildFrame,
                                                     const std::string& hexStreamPath) {
    const std::string frame = buildFrame();
    if (!portReady())
        return std::nullopt;
    if (!fileExists(hexStreamPath)) {
        view_.showMessage(fileMissing);
        return std::nullopt;
    }
    std::string message = frame + readFirstLine(hexStreamPath);
    view_.setOutBuff(message.size());
    return message;
}

void Transfers::writeLcd(const FrameBuilder& buildFrame, const std::string& hexStreamPath) {
    refuseIfRunning();
    std::optional<std::string> message = pictureMessage(buildFrame, hexStreamPath);
    if (!message)
        return;
    const std::string delayText = view_.chrDelayText();
    const int delay = strToInt(delayText);
    if (delay < 0) {
        view_.showMessage("The character delay must be 0 or more, not " + delayText);
        return;
    }
    resizeAndReopen(message->size());
    start(std::move(*message), Pacing::EachCharacter, delay, true, {});
}

void Transfers::writeEeprom(const FrameBuilder& buildFrame, const std::string& hexStreamPath,
                            std::function<void()> logEntry) {
    refuseIfRunning();
    std::optional<std::string> message = pictureMessage(buildFrame, hexStreamPath);
    if (!message)
        return;
    resizeAndReopen(message->size());
    start(std::move(*message), Pacing::EachCharacter, 0, true, std::move(logEntry));
}

void Transfers::eepromToLcd(const std::function<bool()>& sizeIsSet,
                            const FrameBuilder& buildFrame) {
    refuseIfRunning();
    if (!sizeIsSet()) {
        view_.showMessage(sizeNotSet);
        return;
    }
    std::string message = buildFrame();
    if (!portReady())
        return;
    view_.setOutBuff(message.size());
    resizeAndReopen(message.size());
    start(std::move(message), Pacing::Whole, 0, false, {});
}

void Transfers::start(std::string message, Pacing pacing, int delay, bool hourglass,
                      std::function<void()> done) {
    Run run;
    run.message = std::move(message);
    run.pacing = pacing;
    run.delay = delay;
    run.done = std::move(done);
    run_ = std::move(run);
    view_.sendingStarted(hourglass);
    try {
        nextOrDrain();
    } catch (...) {
        if (run_)
            drop();
        throw;
    }
}

std::size_t Transfers::accepted() const {
    return run_->handed - std::min(port_.portQueue(), run_->handed);
}

void Transfers::sendNext() {
    Run& run = *run_;
    run.phase = Phase::Sending;
    const std::size_t count =
        run.pacing == Pacing::Whole ? run.message.size() - run.handed : std::size_t{1};
    const std::string_view text = std::string_view(run.message).substr(run.handed, count);
    run.handed += count;
    run.lastTaken = run.handed - count;
    run.waited = stallLimit(count);
    port_.startTimer(run.waited);
    port_.send(text);
}

int Transfers::stallLimit(std::size_t characters) const {
    return port_.writeTimeout(characters) + graceMilliseconds;
}

void Transfers::characterTaken() {
    Run& run = *run_;
    port_.stopTimer();
    view_.progress(run.handed, run.message.size());
    if (run.delay > 0) {
        run.phase = Phase::Pausing;
        port_.startTimer(run.delay);
        return;
    }
    nextOrDrain();
}

void Transfers::nextOrDrain() {
    Run& run = *run_;
    if (run.handed < run.message.size()) {
        sendNext();
        return;
    }
    run.phase = Phase::Draining;
    run.lastLeft = port_.portQueue() + port_.lineQueue();
    run.lastMove = clock_();
    lookAtDrain();
}

void Transfers::lookAtDrain() {
    Run& run = *run_;
    const std::size_t left = port_.portQueue() + port_.lineQueue();
    if (left == 0) {
        finish();
        return;
    }
    const std::int64_t now = clock_();
    if (left < run.lastLeft) {
        run.lastLeft = left;
        run.lastMove = now;
    }
    if (now - run.lastMove >= stallLimit(1)) {
        timedOut(run.message.size() - std::min(left, run.message.size()), stallLimit(1));
        return;
    }
    port_.startTimer(drainPollMilliseconds);
}

void Transfers::written() {
    if (!run_ || run_->phase != Phase::Sending)
        return;
    guarded([this] {
        Run& run = *run_;
        const std::size_t taken = accepted();
        if (taken == run.handed) {
            characterTaken();
        } else if (taken > run.lastTaken) {
            // Part of a whole write went: the wait starts again for the rest.
            run.lastTaken = taken;
            view_.progress(taken, run.message.size());
            run.waited = stallLimit(run.handed - taken);
            port_.startTimer(run.waited);
        }
    });
}

void Transfers::timerExpired() {
    if (!run_)
        return;
    guarded([this] {
        switch (run_->phase) {
        case Phase::Sending:
            if (accepted() == run_->handed)
                characterTaken();
            else
                timedOut(accepted() - std::min(port_.lineQueue(), accepted()), run_->waited);
            break;
        case Phase::Pausing:
            nextOrDrain();
            break;
        case Phase::Draining:
            lookAtDrain();
            break;
        }
    });
}

void Transfers::writeFailed(const std::string& message) {
    if (!run_)
        return;
    port_.stopTimer();
    fail(message);
}

void Transfers::lost(const std::string& message) {
    if (!run_) {
        view_.portLost();
        return;
    }
    port_.stopTimer();
    end();
    view_.portLost();
    view_.showError(message);
}

void Transfers::timedOut(std::size_t sent, int stalledMs) {
    std::string text =
        "Sending on port " + port_.port() + " timed out: " + countText(sent, run_->message.size());
    // The system takes a device's XOFF itself; all the program can know is
    // that nothing left while such a stop was possible.
    if (port_.lineSettings().flowControl == FlowControl::Software) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", stalledMs / 1000.0);
        text += std::string("; no character could leave for ") + seconds +
                " s while software flow control was on (the device sent XOFF, or the line is "
                "stuck)";
    }
    port_.discardOutput();
    fail(text);
}

void Transfers::fail(const std::string& message) {
    if (run_)
        end();
    view_.showError(message);
}

void Transfers::finish() {
    std::function<void()> done = std::move(run_->done);
    port_.stopTimer();
    end();
    if (done)
        done();
}

void Transfers::end() {
    run_.reset();
    view_.sendingEnded();
}

void Transfers::stop() {
    if (!run_)
        return;
    const std::size_t taken = accepted();
    const std::size_t sent = taken - std::min(port_.lineQueue(), taken);
    const std::size_t total = run_->message.size();
    drop();
    // Shown once the hourglass is gone and the window is the user's again.
    view_.showMessage("Transfer stopped: " + countText(sent, total));
}

void Transfers::abandon() {
    if (run_)
        drop();
}

void Transfers::drop() {
    port_.stopTimer();
    port_.discardOutput();
    end();
}

void Transfers::guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        if (run_)
            drop();
        view_.showError(error.what());
    }
}

} // namespace dm
