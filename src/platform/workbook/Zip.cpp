/*
 * Reads a zip archive fully into memory and writes one from in-memory buffers, using libzip. Both
 * functions report failure as false, put a message in *error when error is non-null, and discard
 * the archive on each failure path.
 */
#include "platform/workbook/Zip.h"

#include <zip.h>

namespace k7::xl::zip {

bool readAll(const std::string& path, std::map<std::string, std::string>& out, std::string* error)
{
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        // An open failure gives only an error code, which is turned into text through a temporary
        // zip_error_t.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        if (error)
            *error = zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        std::string name = st.name;
        // Directory entries, whose names end in '/', are skipped.
        if (!name.empty() && name.back() == '/')
            continue;
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            if (error)
                *error = zip_strerror(za);
            zip_discard(za);
            return false;
        }
        std::string data;
        data.resize(static_cast<size_t>(st.size));
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // A short read counts as a damaged entry; entries read before it stay in out.
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            if (error)
                *error = "damaged entry " + name;
            zip_discard(za);
            return false;
        }
        // A later entry with the same name replaces an earlier one.
        out[name] = std::move(data);
    }
    zip_discard(za);
    return true;
}

bool writeAll(const std::string& path, const std::vector<std::pair<std::string, const std::string*>>& entries,
              std::string* error, int level)
{
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        if (error)
            *error = zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    for (const auto& [name, data] : entries) {
        // libzip neither copies nor frees this buffer and reads it only when zip_close writes the
        // archive, so each data pointer must stay alive until this function returns.
        zip_source_t* src = zip_source_buffer(za, data->data(), data->size(), 0);
        if (!src) {
            if (error)
                *error = zip_strerror(za);
            zip_discard(za);
            return false;
        }
        const zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // The archive did not take over the source on failure, so it is freed here.
        if (idx < 0) {
            zip_source_free(src);
            if (error)
                *error = zip_strerror(za);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level));
    }
    // zip_close does the actual writing; when it fails the archive is still open and must be
    // discarded.
    if (zip_close(za) != 0) {
        if (error)
            *error = zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}

} // namespace k7::xl::zip
