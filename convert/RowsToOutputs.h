#pragma once

#include "convert/ByteText.h"
#include "convert/Conversion.h"
#include "picture/ColorRows.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dm {

class RowsToOutputs;

// Gives the rows to `take` (a conversion, say) through a RowsToOutputs, which
// gives each also to the outputs, then puts the outputs in place in order.
// The outcome is the one of writing each output as each row is read: the
// failure that comes first in the order of the rows is thrown (an output's
// before the reading and taking of the same row, an earlier output's before a
// later one's), nothing is put in place when a row fails (`take` puts its own
// files in place only once it has taken the last row), and when an output
// fails in its closing the outputs before it are in place and those after it
// are not. An output not put in place leaves no file, and an old one of its
// name as it was. `take` takes every row.
void writeOutputsBeside(ColorRows& rows, std::vector<std::unique_ptr<StreamedText>>& outputs,
                        const std::function<void(RowsToOutputs&)>& take);

// Rows passed on as they are read, each also given to the outputs: packed to
// bits once for all of them. Each output of a picture of more than 128 KB of
// bits (about 1024 x 1024 pixels) forms and writes its text on a thread of its own,
// a bounded number of rows behind the reading, so that the outputs are
// written beside whatever takes the rows here; the row that hands on the last
// one returns once every output has taken it, throwing the failure of the
// output that failed on the earliest row. The outputs of a smaller picture,
// and those of any picture in an address space of limited size, take each row
// as it is read.
class RowsToOutputs : public ColorRows {
public:
    RowsToOutputs(ColorRows& rows, std::vector<std::unique_ptr<StreamedText>>& outputs);
    ~RowsToOutputs() override;
    RowsToOutputs(const RowsToOutputs&) = delete;
    RowsToOutputs& operator=(const RowsToOutputs&) = delete;

    std::int32_t width() const override { return rows_.width(); }
    std::int32_t height() const override { return rows_.height(); }
    const Color* next() override;
    // The next row packed by packColorBits(), the bits the outputs are given;
    // valid until the next call.
    const std::uint8_t* nextBits();

private:
    friend void writeOutputsBeside(ColorRows&, std::vector<std::unique_ptr<StreamedText>>&,
                                   const std::function<void(RowsToOutputs&)>&);

    struct Writer {
        std::thread thread;
        std::int32_t taken = 0;     // rows formed and written
        std::int32_t failedRow = 0; // the row it failed on, the height for its closing
        std::exception_ptr failure;
        bool failed = false;
    };

    std::uint8_t* rowAt(std::int32_t y);
    // Packs the row read into the ring and hands it on.
    const std::uint8_t* pass(const Color* row);
    void waitForRoom();
    void handOn();
    void waitUntilTaken();
    // A writer's thread: the output's text of each row handed on, then its closing.
    void write(std::size_t index);
    // Ends the writers, then throws the failure on the earliest row before
    // `before`, if one failed there.
    void throwFirstFailure(std::int32_t before);
    // Tells the writers no more rows come and waits for them.
    void end();
    // After a failure in reading or taking the rows: hands on the rows read,
    // which the outputs were given before that failure, and throws the
    // failure of an output on one of them.
    void abandon();
    // After the last row: writes what each output still holds and puts it in
    // place, in order, throwing what failed in closing one or in that.
    void finish();

    ColorRows& rows_;
    std::vector<std::unique_ptr<StreamedText>>& outputs_;
    std::size_t rowBytes_;
    std::int32_t capacity_; // rows the ring holds
    std::int32_t batch_;    // rows handed on at once
    std::vector<std::uint8_t> ring_;
    std::int32_t read_ = 0;      // rows read and packed
    std::int32_t roomUntil_ = 0; // the rows the ring surely has room for

    std::mutex mutex_;
    std::condition_variable rowsHanded_, rowsTaken_;
    std::int32_t handed_ = 0;
    bool ending_ = false;
    std::vector<Writer> writers_;
};

// The bytes of a layout for a conversion, formed from the packed rows that
// are given to the outputs, so that each row is packed once.
class OutputLines : public LineSource {
public:
    OutputLines(RowsToOutputs& rows, Layout layout);
    void next(std::uint8_t* out) override;

private:
    RowsToOutputs& rows_;
    bool horizontal_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t> bits_;
    std::int32_t at_ = 0; // the next row from the top
};

} // namespace dm
