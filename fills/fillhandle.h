// WFillHandle and WOutlineHandle: copy-on-write handles on shared, interned fill and outline
// attributes. Least needed so far: handles without an attribute that can be copied and
// deleted; attributes, interning, editing and the stored form come with the fills subsystem.
#pragma once

class WFillHandle {
public:
    // A handle without fill.
    WFillHandle() = default;
    // Shares the other handle's fill.
    WFillHandle(const WFillHandle& other) = default;
    WFillHandle& operator=(const WFillHandle&) = delete;

    // A new handle sharing the other's fill; the caller deletes it.
    static WFillHandle* WFillHandleCopy(const WFillHandle& other);
};

class WOutlineHandle {
public:
    // A handle without outline.
    WOutlineHandle() = default;
    // Shares the other handle's outline.
    WOutlineHandle(const WOutlineHandle& other) = default;
    WOutlineHandle& operator=(const WOutlineHandle&) = delete;

    // A new handle sharing the other's outline; the caller deletes it.
    static WOutlineHandle* WOutlineHandleCopy(const WOutlineHandle& other);
};
