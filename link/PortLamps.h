#pragma once

namespace dm {

// The port's indicator lamps: the adapter tells them what happens on the line.
class PortLamps {
public:
    virtual ~PortLamps() = default;
    virtual void connectionLamp(bool lit) = 0; // open
    virtual void receiveLamp(bool lit) = 0;    // characters arriving
    virtual void sendLamp(bool lit) = 0;       // a write until its queue is empty
};

} // namespace dm
