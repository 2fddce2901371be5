/*
 * Feeds the rows of a picture to several outputs as packed bits while the picture is being read.
 * The reading thread packs each row into a ring; for a large picture one thread per output takes
 * rows from there, otherwise the reader hands each row over itself. The mutex guards how far rows
 * are handed on, how far each writer has come and its failure, while the row bytes are read and
 * written outside it. Failures are sorted by row, so the caller sees the one that writing in turn
 * would have met first.
 */
#include "convert/RowsToOutputs.h"

#include "convert/PixelBytes.h"

#include <algorithm>
#include <cstring>
#include <sys/resource.h>
#include <system_error>

namespace dm {

namespace {

// What the packed rows on their way to the outputs take at most, but for a
// few rows of a picture wider than that.
constexpr std::size_t kRingBytes = std::size_t{128} << 10;
constexpr std::int32_t kLeastRingRows = 4;

// Whether the process's address space is limited. The room a limit leaves is
// shared out among the pictures of a batch with a reserve for each worker's
// stack and allocator; a writer's thread would take that reserve again.
bool addressSpaceLimited() {
    rlimit space{};
    return ::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY;
}

// Whether the outputs of a picture are written beside its reading: not when
// its packed rows fit in the ring, where a thread would cost more than it
// saves, nor in an address space of limited size.
bool besideTheReading(std::size_t outputs, std::size_t rowBytes, std::int32_t height) {
    return outputs != 0 && rowBytes * static_cast<std::size_t>(std::max(height, 0)) > kRingBytes &&
           !addressSpaceLimited();
}

// Rows of 100 bytes give a ring of 1310 rows, or the picture's height if that is less. The inner
// max keeps a width of 0 from dividing by zero.
std::int32_t ringRows(std::size_t rowBytes, std::int32_t height) {
    const std::size_t rows =
        std::max<std::size_t>(kRingBytes / std::max<std::size_t>(rowBytes, 1), kLeastRingRows);
    return static_cast<std::int32_t>(std::min(rows, static_cast<std::size_t>(std::max(height, 1))));
}

} // namespace

// take has to read every row, because a writer closes its output only after the last one.
void writeOutputsBeside(ColorRows& rows, std::vector<std::unique_ptr<StreamedText>>& outputs,
                        const std::function<void(RowsToOutputs&)>& take) {
    RowsToOutputs written(rows, outputs);
    try {
        take(written);
    } catch (...) {
        written.abandon();
        throw;
    }
    written.finish();
}

// A capacity of 1 stands for no writer threads. Handing on a quarter of the ring at a time saves
// locking, and leaves the writers rows to work on when the reader finds the ring full.
RowsToOutputs::RowsToOutputs(ColorRows& rows, std::vector<std::unique_ptr<StreamedText>>& outputs)
    : rows_(rows), outputs_(outputs),
      rowBytes_(static_cast<std::size_t>(rowByteCount(rows.width()))),
      capacity_(besideTheReading(outputs.size(), rowBytes_, rows.height())
                    ? ringRows(rowBytes_, rows.height())
                    : 1),
      batch_(std::max(1, capacity_ / 4)), ring_(static_cast<std::size_t>(capacity_) * rowBytes_),
      writers_(capacity_ > 1 ? outputs.size() : 0) {
    try {
        for (std::size_t i = 0; i < writers_.size(); ++i)
            writers_[i].thread = std::thread([this, i] { write(i); });
    } catch (const std::system_error&) {
        // No thread to be had (a limit on processes, say): the outputs take
        // each row as it is read, as those of a small picture do.
        end();
        // No row has been handed on yet, so the outputs are untouched and the threads that did
        // start have returned.
        writers_.clear();
    } catch (...) {
        // The destructor does not run for a constructor that throws, and destroying a thread not
        // yet joined would end the program.
        end();
        throw;
    }
}

RowsToOutputs::~RowsToOutputs() {
    end();
}

const Color* RowsToOutputs::next() {
    const Color* row = rows_.next();
    if (!outputs_.empty())
        pass(row);
    return row;
}

// The bits stay valid only until the next row is asked for, as the ring may hold a single row.
// Unlike next(), this packs the row even when there are no outputs.
const std::uint8_t* RowsToOutputs::nextBits() {
    return pass(rows_.next());
}

std::uint8_t* RowsToOutputs::rowAt(std::int32_t y) {
    return ring_.data() + static_cast<std::size_t>(y % capacity_) * rowBytes_;
}

const std::uint8_t* RowsToOutputs::pass(const Color* row) {
    waitForRoom();
    std::uint8_t* bits = rowAt(read_);
    packColorBits(row, width(), bits);
    ++read_;
    if (writers_.empty()) {
        for (const std::unique_ptr<StreamedText>& output : outputs_)
            output->rowBits(bits);
    } else {
        // The last rows rarely fill a batch, so reaching the height hands them on too.
        if (read_ - handed_ >= batch_ || read_ == height())
            handOn();
        if (read_ == height())
            waitUntilTaken();
    }
    return bits;
}

// Row read_ reuses the slot of row read_ - capacity_, so every writer must be done with that one
// first. roomUntil_ remembers the answer, which spares the lock until the reader gets there.
void RowsToOutputs::waitForRoom() {
    if (writers_.empty() || read_ < roomUntil_)
        return;
    std::unique_lock lock(mutex_);
    for (;;) {
        std::int32_t least = read_;
        bool failed = false;
        for (const Writer& writer : writers_) {
            failed = failed || writer.failed;
            if (!writer.failed)
                least = std::min(least, writer.taken);
        }
        if (failed) {
            lock.unlock();
            // Only the reading thread changes handed_, so it may read it here without the lock.
            throwFirstFailure(handed_);
        }
        if (read_ - least < capacity_) {
            roomUntil_ = least + capacity_;
            return;
        }
        rowsTaken_.wait(lock);
    }
}

void RowsToOutputs::handOn() {
    bool failed = false;
    {
        const std::lock_guard lock(mutex_);
        handed_ = read_;
        for (const Writer& writer : writers_)
            failed = failed || writer.failed;
    }
    rowsHanded_.notify_all();
    if (failed)
        throwFirstFailure(handed_);
}

// Failed writers count as done, or the wait would never end.
void RowsToOutputs::waitUntilTaken() {
    std::unique_lock lock(mutex_);
    rowsTaken_.wait(lock, [this] {
        return std::all_of(writers_.begin(), writers_.end(), [this](const Writer& writer) {
            return writer.failed || writer.taken == height();
        });
    });
    lock.unlock();
    throwFirstFailure(height());
}

// Runs on the writer's own thread. An exception must not leave it, so it is kept for the reading
// thread to rethrow.
void RowsToOutputs::write(std::size_t index) {
    Writer& writer = writers_[index];
    StreamedText& output = *outputs_[index];
    std::int32_t y = 0;
    try {
        while (y < height()) {
            std::int32_t until = 0;
            {
                std::unique_lock lock(mutex_);
                // Publishes progress once per handed stretch, which frees those slots for the
                // reader.
                writer.taken = y;
                rowsTaken_.notify_one();
                rowsHanded_.wait(lock, [&] { return handed_ > y || ending_; });
                // Rows already handed on are written even when ending; only a writer that has
                // caught up stops, leaving its output unclosed.
                if (handed_ == y)
                    return; // nothing more comes
                until = handed_;
            }
            // Needs no lock: the reader does not reuse these slots until taken moves past them.
            for (; y < until; ++y)
                output.rowBits(rowAt(y));
        }
        {
            const std::lock_guard lock(mutex_);
            writer.taken = y;
        }
        rowsTaken_.notify_one();
        output.close();
    } catch (...) {
        {
            const std::lock_guard lock(mutex_);
            writer.failure = std::current_exception();
            // The row that failed, or the height when close() did.
            writer.failedRow = y;
            writer.failed = true;
        }
        rowsTaken_.notify_one();
    }
}

// Joining first lets the other writers catch up, so a failure on an earlier row is not missed. On
// the same row the earlier output wins. Returns normally if no writer failed before the given row.
void RowsToOutputs::throwFirstFailure(std::int32_t before) {
    end();
    const Writer* first = nullptr;
    for (const Writer& writer : writers_)
        if (writer.failed && writer.failedRow < before &&
            (first == nullptr || writer.failedRow < first->failedRow))
            first = &writer;
    if (first != nullptr)
        std::rethrow_exception(first->failure);
}

// Can be called again without harm, since threads already joined are skipped.
void RowsToOutputs::end() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    rowsHanded_.notify_all();
    for (Writer& writer : writers_)
        if (writer.thread.joinable())
            writer.thread.join();
}

// Hands on the rows read before the exception, so that an output's failure on one of them takes
// its place. Without such a failure it returns and the caller rethrows its own.
void RowsToOutputs::abandon() {
    {
        const std::lock_guard lock(mutex_);
        handed_ = read_;
    }
    rowsHanded_.notify_all();
    throwFirstFailure(read_);
}

// Works through the outputs in order: a failure leaves the earlier ones in place and the later
// ones not.
void RowsToOutputs::finish() {
    end();
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        if (writers_.empty())
            outputs_[i]->close();
        else if (writers_[i].failed)
            std::rethrow_exception(writers_[i].failure);
        outputs_[i]->putInPlace();
    }
}

OutputLines::OutputLines(RowsToOutputs& rows, Layout layout)
    : rows_(rows), horizontal_(layout == Layout::Horizontal),
      rowBytes_(static_cast<std::size_t>(rowByteCount(rows.width()))),
      bits_(horizontal_ ? 0 : 8 * rowBytes_) {}

// Rows are copied out because the next read may overwrite them. A picture of 20 rows gives
// vertical bands of 8, 8 and 4 rows.
void OutputLines::next(std::uint8_t* out) {
    if (horizontal_) {
        std::memcpy(out, rows_.nextBits(), rowBytes_);
        ++at_;
        return;
    }
    const int rows = std::min(8, rows_.height() - at_);
    for (int k = 0; k < rows; ++k)
        std::memcpy(bits_.data() + static_cast<std::size_t>(k) * rowBytes_, rows_.nextBits(),
                    rowBytes_);
    at_ += rows;
    formBandFromRowBits(bits_.data(), rowBytes_, rows, rows_.width(), out);
}

} // namespace dm
