#pragma once
#include "interfaces/iinterface.h"

// A reference-counted byte block, as handed out by the link files and made by the engine.
class IMemory : public IInterface {
public:
    // Replaces the bytes by size zero bytes. False, keeping the old bytes, when size is negative or
    // memory runs out.
    virtual bool Allocate(int size) = 0;
    // Changes the size, keeping the bytes that remain and zeroing new ones. False, keeping the old
    // bytes, when size is negative or memory runs out.
    virtual bool Resize(int size) = 0;
    virtual void Free() = 0;         // drops the bytes
    virtual int GetSize() = 0;       // bytes
    virtual void* GetBuffer() = 0;   // first byte, null when empty
};
