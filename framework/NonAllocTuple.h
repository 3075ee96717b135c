#pragma once

namespace SignalsFramework {

// The pair a two-value signal hands its receivers: a plain value, passed by reference, never boxed.
template <class T1, class T2>
struct NonAllocTuple {
    T1 X1;
    T2 X2;
};

}  // namespace SignalsFramework
