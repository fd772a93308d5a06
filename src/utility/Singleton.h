// Base of every program-wide single-instance class. The owner makes the object with a plain new;
// its construction publishes the instance and its destruction clears it. Nothing creates lazily:
// GetInstance() is null before creation and after deletion.
#pragma once

#include "platform/archive.h"

namespace Utility {

template <class T>
class Singleton {
public:
    static T* GetInstance() { return static_cast<T*>(instance_); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    virtual ~Singleton() {
        if (instance_ == this) instance_ = nullptr;
    }

    // Persistent singletons override this; the rest keep nothing.
    virtual void Serialize(platform::Archive&) {}

protected:
    // The base pointer is kept: while the base is constructed the object is not a T yet.
    Singleton() { instance_ = this; }

private:
    static inline Singleton* instance_ = nullptr;
};

}  // namespace Utility
