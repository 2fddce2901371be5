#pragma once

#include <cstdint>

// The size the next conversion and transfer cover, which the document sets
// when it starts or replaces a picture.
class ConversionSize {
public:
    virtual std::int32_t conversionWidth() const = 0;
    virtual std::int32_t conversionHeight() const = 0;
    virtual void setConversionSize(std::int32_t width, std::int32_t height) = 0;

protected:
    ~ConversionSize() = default;
};
