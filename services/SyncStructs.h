#pragma once
// Entries of the synchronization buffers, and the request and response records the backend events
// carry. Field names are the wire names.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Integration::SparkSync {

// `o`: the value must replace the backend's value instead of being merged with it.
struct SyncStructBool {
    std::string k;
    bool v = false;
    bool o = false;
    // {"k":"key", "v":"true", "o":"false"}: for log lines.
    std::string ToString() const;
    bool operator==(const SyncStructBool&) const = default;
};

struct SyncStructLong {
    std::string k;
    int64_t v = 0;
    bool o = false;
    std::string ToString() const;
    bool operator==(const SyncStructLong&) const = default;
};

// No text form of its own: player text stays out of the logs.
struct SyncStructString {
    std::string k;
    std::optional<std::string> v;  // none is not the empty string
    bool o = false;
    bool operator==(const SyncStructString&) const = default;
};

struct SyncRequestBool {
    std::vector<SyncStructBool> Buffer;
};
struct SyncRequestLong {
    std::vector<SyncStructLong> Buffer;
};
struct SyncRequestString {
    std::vector<SyncStructString> Buffer;
};

struct SyncResponseDataBool {
    std::string k;
    bool v = false;
};
struct SyncResponseDataLong {
    std::string k;
    int64_t v = 0;
};
struct SyncResponseDataString {
    std::string k;
    std::optional<std::string> v;
};

struct SyncResponseBool {
    std::vector<SyncResponseDataBool> Data;
};
struct SyncResponseLong {
    std::vector<SyncResponseDataLong> Data;
};
struct SyncResponseString {
    std::vector<SyncResponseDataString> Data;
};

}  // namespace Integration::SparkSync
