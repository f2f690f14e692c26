#pragma once

#include "infrastructure/api/api_json.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace erp::infrastructure::api {

// The most JSON values one parse keeps in memory: of a whole answer parsed at once, of the
// object around the arrays of an answer read as it is parsed, or of one element of those,
// `bytes` being the size of the text parsed. A JSON text may spend far more memory in values
// than in bytes ({} takes 3 bytes and some 60 parsed), so a text beyond it is refused as too
// large. Answers of ordinary values (one per 20 bytes and more) stay far below it; the large
// arrays of an answer are read element by element and never count whole.
constexpr std::int64_t max_parsed_values(qsizetype bytes)
{
    return 10'000 + static_cast<std::int64_t>(bytes) / 16;
}

// The arrays an operation reads element by element ("key", or "key.key" within an object of
// the top level): they are left in the answer's text, and each element is parsed only while it
// is read into its record.
using StreamedArrays = std::initializer_list<const char*>;

// The arrays of one answer that were left in its text, with the text they lie in.
class AnswerArrays {
public:
    struct Array {
        qsizetype begin; // the "["
        qsizetype end; // after the "]"
        std::size_t size;
        bool all_objects;
    };

    AnswerArrays(QByteArray body, std::vector<Array> arrays);

    // The array a placeholder of the answer's object stands for; null for any other value.
    const Array* find(const Json& value) const;
    // Each element in turn, parsed from the text (at most max_parsed_values values each, else
    // ErpApiUnavailableError "Merkezi ERP yanıtı izin verilen boyutu aşıyor.").
    void for_each(const Array& array, const std::function<void(const Json&)>& visit) const;

    // The placeholder that stands in the object for the array at `index`.
    static Json placeholder(std::size_t index);

private:
    QByteArray body_;
    std::vector<Array> arrays_;
};

// A 2xx answer's object as a reader sees it; where some top-level arrays were left in the
// text, they are reached through the view alone. Cheap to copy; it refers to the answer.
class AnswerView {
public:
    AnswerView(const Json& object, const AnswerArrays* arrays = nullptr)
        : object_(&object)
        , arrays_(arrays)
    {
    }

    const Json& object() const { return *object_; }
    operator const Json&() const { return *object_; }
    // The view of `member`, an object within this one, with the same arrays.
    AnswerView within(const Json& member) const { return { member, arrays_ }; }

    // Whether `value`, a member of the object, is an array (in the text or parsed).
    bool is_array(const Json& value) const;
    bool all_objects(const Json& value) const;
    // How many records of `record_bytes` each to reserve for the elements of `value`: all of
    // them, but never more memory than the array's text takes (a list of empty objects would
    // ask for far more than its size).
    std::size_t reservable(const Json& value, std::size_t record_bytes) const;
    // Each element of the array `value`, in order.
    void for_each(const Json& value, const std::function<void(const Json&)>& visit) const;

private:
    const Json* object_;
    const AnswerArrays* arrays_;
};

// An answer that owns its object and the text of the arrays left in it.
struct Answer {
    Json object = Json::object();
    std::shared_ptr<const AnswerArrays> arrays {};

    AnswerView view() const { return { object, arrays.get() }; }
    operator AnswerView() const { return view(); }
    operator const Json&() const { return object; }
};

// A 2xx body read as decode_json reads it (the same stand-ins for a body that is no JSON
// object), except that the arrays `streamed` names stay in the text: "key" an array of the top
// level, "key.key" one in an object of the top level.
// ErpApiUnavailableError "Merkezi ERP yanıtı izin verilen boyutu aşıyor." when the object
// around them holds more than max_parsed_values values.
Answer decode_streamed(QByteArray body, StreamedArrays streamed);

} // namespace erp::infrastructure::api
