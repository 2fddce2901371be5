#pragma once

#include "picture/PictureDecoder.h"

// The picture decoder on Qt's image readers. It needs QtGui only and no
// application object or display, so the command-line tools use it as the
// window does; one decoder may serve several threads at once.
class QtPictureDecoder : public dm::PictureDecoder {
public:
    // Pictures that declare no size of their own (an SVG without one) are
    // drawn this wide, and as high again.
    static constexpr int kSizelessWidth = 128;

    QtPictureDecoder();
    dm::Image decode(std::span<const std::uint8_t> bytes, dm::PictureFormat format,
                     std::vector<std::string>& warnings) override;
    std::size_t decodeFrames(std::span<const std::uint8_t> bytes, dm::PictureFormat format,
                             const FrameSink& sink, std::vector<std::string>& warnings) override;
    std::size_t decodeFileFrames(dm::InputFile& file, dm::PictureFormat format,
                                 const FrameSink& sink,
                                 std::vector<std::string>& warnings) override;
    std::size_t frameCount(std::span<const std::uint8_t> bytes, dm::PictureFormat format) override;
    std::optional<std::uint64_t> decodeMemory(std::span<const std::uint8_t> bytes,
                                              dm::PictureFormat format) override;
};
