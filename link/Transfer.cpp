#include "link/Transfer.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/IntText.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

namespace dm {

namespace {

constexpr char portNotOpen[] = "Com Port not open!";
constexpr char fileMissing[] = "File Does not exist!";
constexpr char sizeNotSet[] = "Lcd X and Y values must be set first!";

// Marks the transfer as running for its whole length, errors included.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) {
        if (flag_)
            throw Error("A transfer is already running");
        flag_ = true;
    }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};

class SendingScope {
public:
    SendingScope(TransferView& view, bool hourglass) : view_(view) {
        view_.sendingStarted(hourglass);
    }
    ~SendingScope() { view_.sendingEnded(); }
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;

private:
    TransferView& view_;
};

bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error) &&
           !std::filesystem::is_directory(path, error);
}

std::string countText(std::size_t sent, std::size_t total) {
    return std::to_string(sent) + " of " + std::to_string(total) + " characters sent";
}

std::string timedOut(const std::string& port, std::size_t sent, std::size_t total) {
    return "Sending on port " + port + " timed out: " + countText(sent, total);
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

bool Transfers::send(const std::string& message, Pacing pacing, int delay, bool hourglass) {
    const std::size_t total = message.size();
    std::size_t sent = 0;
    {
        SendingScope scope(view_, hourglass);
        if (pacing == Pacing::Whole) {
            sent = port_.write(message);
            if (sent < total)
                throw Error(timedOut(port_.port(), sent, total));
            view_.progress(total, total);
            return true;
        }
        while (sent < total) {
            if (port_.write(std::string_view(message).substr(sent, 1)) != 1)
                throw Error(timedOut(port_.port(), sent, total));
            ++sent;
            if (delay > 0)
                view_.pause(delay);
            else
                std::this_thread::yield();
            if (!view_.progress(sent, total) && sent < total)
                break;
        }
    }
    if (sent == total)
        return true;
    // Shown once the hourglass is gone and the window is the user's again.
    view_.showMessage("Transfer stopped: " + countText(sent, total));
    return false;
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
    RunningFlag flag(running_);
    const std::optional<std::string> message = pictureMessage(buildFrame, hexStreamPath);
    if (!message)
        return;
    const std::string delayText = view_.chrDelayText();
    const int delay = strToInt(delayText);
    if (delay < 0) {
        view_.showMessage("The character delay must be 0 or more, not " + delayText);
        return;
    }
    resizeAndReopen(message->size());
    send(*message, Pacing::EachCharacter, delay, true);
}

void Transfers::writeEeprom(const FrameBuilder& buildFrame, const std::string& hexStreamPath,
                            const std::function<void()>& logEntry) {
    RunningFlag flag(running_);
    const std::optional<std::string> message = pictureMessage(buildFrame, hexStreamPath);
    if (!message)
        return;
    resizeAndReopen(message->size());
    if (send(*message, Pacing::EachCharacter, 0, true))
        logEntry();
}

void Transfers::eepromToLcd(const std::function<bool()>& sizeIsSet,
                            const FrameBuilder& buildFrame) {
    RunningFlag flag(running_);
    if (!sizeIsSet()) {
        view_.showMessage(sizeNotSet);
        return;
    }
    const std::string message = buildFrame();
    if (!portReady())
        return;
    view_.setOutBuff(message.size());
    resizeAndReopen(message.size());
    send(message, Pacing::Whole, 0, false);
}

} // namespace dm
