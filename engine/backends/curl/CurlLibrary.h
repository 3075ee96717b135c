#pragma once
// libcurl, opened when the first request is made rather than linked: it and the TLS, LDAP and
// Kerberos libraries behind it cost milliseconds at every start of the game, before anything is on
// screen. Only this folder sees curl.
#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_url) url;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_free) free;
};

// The library, loaded and initialised at the first call (from any thread); null, said once in the
// log, when it cannot be loaded.
const CurlLibrary* Curl();

}  // namespace engine
