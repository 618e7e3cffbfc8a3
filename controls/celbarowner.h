// WCelBarOwner: what a cell bar asks of the bar that holds it beyond its messages. A press
// beside the cells moves the holding bar, which runs its own drag loop from that point.
#pragma once

class WCelBarOwner {
public:
    // Runs the holder's drag loop from a screen point (moving or docking it).
    virtual void StartBarDrag(int x, int y) = 0;

protected:
    ~WCelBarOwner() = default;
};
