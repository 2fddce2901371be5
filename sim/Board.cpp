#include "sim/Board.h"

#include "base/Error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <avr_extint.h>
#include <avr_ioport.h>
#include <avr_twi.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_elf.h>
}

namespace dm::sim {

namespace {

// Data-space addresses of the ATmega328P's registers.
constexpr std::uint16_t ddrB = 0x24, portB = 0x25;
constexpr std::uint16_t ddrC = 0x27, portC = 0x28;
constexpr std::uint16_t ddrD = 0x2A, portD = 0x2B;
constexpr std::uint16_t spl = 0x5D, sph = 0x5E;
constexpr std::uint16_t twsr = 0xB9, twcr = 0xBC;
constexpr std::uint8_t twint = 0x80;
// The display's wiring (firmware/pins.h): the data bus's low half on PB0..PB3,
// its high half on PD4..PD7, the selects and R/W, D/I on PC0..PC3, E and RST
// on PD3 and PD2.
constexpr std::uint8_t dataLowMask = 0x0F, dataHighMask = 0xF0;
constexpr int cs1Bit = 0, cs2Bit = 1, rwBit = 2, rsBit = 3; // port C
constexpr int eBit = 3, resetBit = 2;                       // port D
// TWI status codes after an address sent for writing, and after a data byte.
constexpr std::uint8_t addressAck = 0x18, addressNack = 0x20, dataAck = 0x28, dataNack = 0x30;

// simavr reports faults of the core through its logger, which is one for
// the process: the last one is kept for the board that runs to pick up.
std::string lastCoreError;

void endChip(avr_t* avr) {
    if (avr) {
        avr_terminate(avr);
        std::free(avr);
    }
}

struct ChipEnd {
    void operator()(avr_t* avr) const { endChip(avr); }
};

// What elf_read_firmware() allocates for its caller, freed once the chip
// has taken its copies of the code and the EEPROM, or the read failed.
struct FirmwareImage {
    elf_firmware_t elf{};
    FirmwareImage() = default;
    FirmwareImage(const FirmwareImage&) = delete;
    FirmwareImage& operator=(const FirmwareImage&) = delete;
    ~FirmwareImage() {
        std::free(elf.flash);
        std::free(elf.eeprom);
        std::free(elf.fuse);
        std::free(elf.lockbits);
        for (std::uint32_t i = 0; elf.symbol && i < elf.symbolcount; ++i)
            std::free(elf.symbol[i]);
        std::free(elf.symbol);
    }
};

void logger(avr_t*, const int level, const char* format, va_list args) {
    if (level > LOG_ERROR)
        return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    if (std::strstr(text, "CORE:") || std::strstr(text, "avr_sadly_crashed"))
        lastCoreError = text;
}

avr_uart_t* uartOf(avr_t* avr) {
    for (avr_io_t* io = avr->io_port; io; io = io->next)
        if (io->kind && std::strcmp(io->kind, "uart") == 0)
            return reinterpret_cast<avr_uart_t*>(io);
    return nullptr;
}

// The chip's receive buffer is simavr's UART input queue, of which the line
// lets no more than two characters wait. A character is put there whole and
// its flag raised at once, as the chip does at the stop bit: simavr's own
// input path would add a character time of its own (of 11 bits) and throttle
// the reads, which no chip does.
class SimavrUart : public UartReceiver {
public:
    SimavrUart(avr_t* avr, avr_uart_t* uart) : avr_(avr), uart_(uart) {}
    int held() const override {
        const unsigned size = uart_fifo_fifo_size;
        return static_cast<int>((uart_->input.write + size - uart_->input.read) & (size - 1));
    }
    void receive(std::uint8_t c) override {
        if (!avr_regbit_get(avr_, uart_->rxen))
            return;
        const unsigned size = uart_fifo_fifo_size;
        uart_->input.buffer[uart_->input.write] = c;
        uart_->input.write =
            static_cast<decltype(uart_->input.write)>((uart_->input.write + 1) & (size - 1));
        uart_->rx_cnt = 0;
        uart_->rxc_raise_time = avr_->cycle;
        avr_raise_interrupt(avr_, &uart_->rxc);
    }
    void overrun() override { avr_regbit_setto(avr_, uart_->dor, 1); }

private:
    avr_t* avr_;
    avr_uart_t* uart_;
};

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

} // namespace

struct Board::Hooks {
    static void uartOutput(avr_irq_t*, uint32_t value, void* param) {
        auto* board = static_cast<Board*>(param);
        board->uartOutput_.push_back(static_cast<std::uint8_t>(value));
        board->line_->sent(static_cast<std::uint8_t>(value));
    }
    static avr_cycle_count_t characterTime(avr_t*, avr_cycle_count_t when, void* param) {
        auto* board = static_cast<Board*>(param);
        board->line_->characterTime();
        return when + board->cyclesPerCharacter_;
    }
    static void port(avr_irq_t*, uint32_t, void* param) {
        static_cast<Board*>(param)->portsChanged();
    }
    static void twi(avr_irq_t*, uint32_t value, void* param) {
        auto* board = static_cast<Board*>(param);
        avr_twi_msg_irq_t message;
        message.u.v = value;
        const std::uint8_t flags = message.u.twi.msg;
        const std::uint8_t address = message.u.twi.addr;
        const std::uint64_t now = board->cycle() / (frequency / 1000000);
        avr_irq_t* reply = avr_io_getirq(board->avr_, AVR_IOCTL_TWI_GETIRQ(0), TWI_IRQ_INPUT);
        if (flags & TWI_COND_STOP)
            board->eeprom_.stop(now);
        board->addressSent_ = (flags & TWI_COND_START) && !(address & 1);
        if (flags & TWI_COND_START) {
            if (board->eeprom_.start(address, now))
                avr_raise_irq(reply, avr_twi_irq_msg(TWI_COND_ACK, address, 1));
            return;
        }
        if ((flags & TWI_COND_WRITE) && board->eeprom_.write(message.u.twi.data))
            avr_raise_irq(reply, avr_twi_irq_msg(TWI_COND_ACK, address, 1));
        if (flags & TWI_COND_READ)
            avr_raise_irq(reply, avr_twi_irq_msg(TWI_COND_READ, address, board->eeprom_.read()));
    }
    // simavr 1.6 reports the status of a data byte after an address sent
    // for writing (0x28 or 0x30 where the chip gives 0x18 or 0x20), which
    // firmware that checks the status, as it should, takes for a fault. The
    // status is put right as it is set, before the interrupt flag rises.
    static void twiStatus(avr_irq_t*, uint32_t value, void* param) {
        auto* board = static_cast<Board*>(param);
        if (!board->addressSent_)
            return;
        std::uint8_t& status = board->avr_->data[twsr];
        if ((value & 0xF8) == dataAck)
            status = static_cast<std::uint8_t>((status & 0x07) | addressAck);
        else if ((value & 0xF8) == dataNack)
            status = static_cast<std::uint8_t>((status & 0x07) | addressNack);
    }
    // simavr 1.6 marks TWINT sticky, so writing a one to it never clears it
    // and firmware that polls the flag (as most do) reads the status before
    // the bus has done anything. TWCR writes go through simavr's own handler
    // and then clear the flag as the chip does; the TWI sets it again when
    // the bus step is done.
    static void twiControl(avr_t* avr, avr_io_addr_t addr, uint8_t value, void* param) {
        auto* board = static_cast<Board*>(param);
        board->twiWrite_(avr, addr, value, board->twiWriteParam_);
        if (value & twint)
            avr->data[twcr] = static_cast<std::uint8_t>(avr->data[twcr] & ~twint);
    }
    static void noSleep(avr_t*, avr_cycle_count_t) {}
};

Board::Board(const Firmware& firmware, BoardSetup setup)
    : firmware_(firmware), setup_(std::move(setup)), eeprom_(setup_.eepromFile) {
    // Ended with the constructor should a step below throw; the board owns it once made.
    std::unique_ptr<avr_t, ChipEnd> chip(avr_make_mcu_by_name("atmega328p"));
    avr_ = chip.get();
    if (!avr_)
        throw Error("simavr has no ATmega328P");
    avr_global_logger_set(logger);
    avr_init(avr_);
    avr_->frequency = frequency;
    avr_->log = LOG_ERROR;
    avr_->sleep = Hooks::noSleep;
    FirmwareImage image;
    std::vector<char> path(firmware_.path.begin(), firmware_.path.end());
    path.push_back('\0');
    if (elf_read_firmware(path.data(), &image.elf) != 0)
        throw Error("cannot load " + firmware_.path);
    avr_load_firmware(avr_, &image.elf);
    avr_->frequency = frequency;

    // simavr polls a low INT0 or INT1 pin every cycle in case the level
    // interrupt is on, which makes every low display pin (E, RST) cost a
    // timer per cycle; the edge behaviour is kept for firmware that uses it.
    for (std::uint8_t interrupt : {0, 1})
        avr_extint_set_strict_lvl_trig(avr_, interrupt, 0);

    avr_uart_t* uart = uartOf(avr_);
    if (!uart)
        throw Error("simavr's ATmega328P has no UART");
    // No pause on status polls and no echo to the console: the line is ours.
    std::uint32_t flags = 0;
    avr_ioctl(avr_, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    uart_ = std::make_unique<SimavrUart>(avr_, uart);
    simavrUart_ = uart;
    line_ = std::make_unique<Line>(setup_.lineDescriptor, setup_.xoffLag, *uart_);
    avr_irq_register_notify(avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT),
                            Hooks::uartOutput, this);
    cyclesPerCharacter_ =
        static_cast<std::uint64_t>(frequency) * 10 / static_cast<std::uint64_t>(setup_.baud);
    avr_cycle_timer_register(avr_, cyclesPerCharacter_, Hooks::characterTime, this);

    for (char port : {'B', 'C', 'D'})
        avr_irq_register_notify(
            avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ(port), IOPORT_IRQ_PIN_ALL), Hooks::port,
            this);
    avr_irq_register_notify(avr_io_getirq(avr_, AVR_IOCTL_TWI_GETIRQ(0), TWI_IRQ_OUTPUT),
                            Hooks::twi, this);
    auto& control = avr_->io[AVR_DATA_TO_IO(twcr)].w;
    twiWrite_ = control.c;
    twiWriteParam_ = control.param;
    control.c = Hooks::twiControl;
    control.param = this;
    avr_irq_register_notify(avr_io_getirq(avr_, AVR_IOCTL_TWI_GETIRQ(0), TWI_IRQ_STATUS),
                            Hooks::twiStatus, this);
    chip.release();
}

Board::~Board() {
    endChip(avr_);
}

std::uint64_t Board::cycle() const {
    return avr_->cycle;
}

bool Board::sleeping() const {
    return avr_->state == cpu_Sleeping;
}

bool Board::receiving() const {
    return avr_regbit_get(avr_, static_cast<avr_uart_t*>(simavrUart_)->rxen) != 0;
}

void Board::portsChanged() {
    if (inPorts_)
        return;
    inPorts_ = true;
    const std::uint8_t* d = avr_->data;
    auto level = [&](std::uint16_t port, std::uint16_t ddr, int bit) {
        return ((d[port] & d[ddr]) >> bit & 1) != 0;
    };
    Ks0108Pins pins;
    pins.data = static_cast<std::uint8_t>((d[portB] & d[ddrB] & dataLowMask) |
                                          (d[portD] & d[ddrD] & dataHighMask));
    pins.cs1 = level(portC, ddrC, cs1Bit);
    pins.cs2 = level(portC, ddrC, cs2Bit);
    pins.rw = level(portC, ddrC, rwBit);
    pins.rs = level(portC, ddrC, rsBit);
    pins.e = level(portD, ddrD, eBit);
    // An RST pin left an input floats high on the display's pull-up.
    pins.reset = (d[ddrD] >> resetBit & 1) == 0 || level(portD, ddrD, resetBit);
    const std::uint64_t now = cycle() * 1000 / (frequency / 1000000);
    if (const auto driven = display_.pins(pins, now)) {
        // The bus's low half is read back on port B, its high half on port D.
        for (int bit = 0; bit < 4; ++bit)
            avr_raise_irq(avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ('B'), bit),
                          *driven >> bit & 1);
        for (int bit = 4; bit < 8; ++bit)
            avr_raise_irq(avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ('D'), bit),
                          *driven >> bit & 1);
    }
    inPorts_ = false;
}

void Board::setFault(std::string reason) {
    if (!fault_)
        fault_ = Fault{avr_->pc, std::move(reason)};
}

void Board::check() {
    const std::uint32_t pc = avr_->pc;
    if (pc == 0 && started_)
        setFault("a jump to address 0 (a null function pointer, or an interrupt with no handler)");
    else if (pc >= firmware_.codeEnd)
        setFault("a jump to nowhere: past the end of the program at " + hex(firmware_.codeEnd));
    const std::uint16_t sp = static_cast<std::uint16_t>(avr_->data[spl] | avr_->data[sph] << 8);
    // The pointer's two bytes are written one instruction apart, so for a
    // moment it can stand up to 255 below where it goes: only a pointer
    // that stays in the variables for a few instructions is an overflow.
    constexpr int settled = 4;
    if (firmware_.dataEnd && started_ && sp + 1 < firmware_.dataEnd) {
        if (++stackLow_ == settled)
            setFault("a stack overflow: the stack pointer " + hex(sp) +
                     " has run into the variables, which end at " + hex(firmware_.dataEnd));
    } else {
        stackLow_ = 0;
    }
    started_ = true;
}

bool Board::run(std::uint64_t cycles) {
    const std::uint64_t until = cycle() + cycles;
    while (!fault_ && !ended_ && cycle() < until) {
        lastCoreError.clear();
        const int state = avr_run(avr_);
        if (!lastCoreError.empty())
            setFault(lastCoreError.substr(0, lastCoreError.find_last_not_of("\n") + 1));
        if (state == cpu_Crashed)
            setFault("the core stopped on a fault");
        else if (state == cpu_Done)
            ended_ = true;
        check();
    }
    return !fault_ && !ended_;
}

std::vector<std::uint8_t> Board::bytes(std::uint16_t address, std::uint16_t count) const {
    std::vector<std::uint8_t> out;
    for (std::uint32_t a = address;
         a < static_cast<std::uint32_t>(address) + count && a <= avr_->ramend; ++a)
        out.push_back(avr_->data[a]);
    return out;
}

std::optional<std::uint32_t> Board::value(const std::string& name) const {
    const auto variable = firmware_.variable(name);
    if (!variable)
        return std::nullopt;
    std::uint32_t result = 0;
    const std::vector<std::uint8_t> raw =
        bytes(variable->address, std::min<std::uint16_t>(variable->size, 4));
    for (std::size_t i = raw.size(); i-- > 0;)
        result = result << 8 | raw[i];
    return result;
}

} // namespace dm::sim
