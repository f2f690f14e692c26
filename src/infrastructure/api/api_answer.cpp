#include "infrastructure/api/api_answer.h"

#include "infrastructure/api/api_errors.h"
#include "infrastructure/api/api_values.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace erp::infrastructure::api {

namespace {

using ParseEvent = Json::parse_event_t;

bool is_blank(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// Follows JSON text byte by byte: whether a byte stands outside every string (a bracket, a
// comma that counts), strings and their escapes skipped.
struct StringSkip {
    bool in_string = false;
    bool escaped = false;

    bool outside(char byte)
    {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (byte == '\\')
                escaped = true;
            else if (byte == '"')
                in_string = false;
            return false;
        }
        if (byte == '"') {
            in_string = true;
            return false;
        }
        return true;
    }
};

// One walk over the text outside its strings: whether brackets open more than `limit` levels
// at some point, and where each array one level and two levels below the top one begins and
// ends, in the order of the text. The text need not be valid JSON; the parser judges that.
struct Layout {
    using Range = std::pair<qsizetype, qsizetype>;
    bool too_deep = false;
    std::vector<Range> arrays[2]; // [0]: in the top level's value, [1]: one level further in
};

Layout layout_of(const QByteArray& body, int limit)
{
    Layout layout;
    int depth = 0;
    StringSkip strings;
    qsizetype begins[2] = { -1, -1 };
    for (qsizetype at = 0; at < body.size(); ++at) {
        const char byte = body[at];
        if (!strings.outside(byte)) {
            continue;
        }
        if (byte == '[' || byte == '{') {
            if (++depth > limit) {
                layout.too_deep = true;
                return layout;
            }
            if (byte == '[' && (depth == 2 || depth == 3))
                begins[depth - 2] = at;
        } else if (byte == ']' || byte == '}') {
            if (byte == ']' && (depth == 2 || depth == 3) && begins[depth - 2] >= 0) {
                layout.arrays[depth - 2].emplace_back(begins[depth - 2], at + 1);
                begins[depth - 2] = -1;
            }
            --depth;
        }
    }
    return layout;
}

[[noreturn]] void refuse_as_too_large()
{
    throw ErpApiUnavailableError(texts::kAnswerTooLarge);
}

Json stand_in(const QString& text)
{
    return Json { { "detail", text.toStdString() } };
}

// Parses `text` whole, keeping at most max_parsed_values values.
Json parse_counted(const char* begin, const char* end)
{
    const std::int64_t limit = max_parsed_values(end - begin);
    std::int64_t values = 0;
    return Json::parse(
        begin, end,
        [&values, limit](int, ParseEvent event, Json&) {
            if (event != ParseEvent::key && event != ParseEvent::object_end
                && event != ParseEvent::array_end && ++values > limit)
                refuse_as_too_large();
            return true;
        },
        false);
}

} // namespace

// ---- AnswerArrays -------------------------------------------------------------------------

AnswerArrays::AnswerArrays(QByteArray body, std::vector<Array> arrays)
    : body_(std::move(body))
    , arrays_(std::move(arrays))
{
}

Json AnswerArrays::placeholder(std::size_t index)
{
    return Json::binary({}, static_cast<std::uint64_t>(index));
}

const AnswerArrays::Array* AnswerArrays::find(const Json& value) const
{
    if (!value.is_binary() || !value.get_binary().has_subtype())
        return nullptr;
    const auto index = static_cast<std::size_t>(value.get_binary().subtype());
    return index < arrays_.size() ? &arrays_[index] : nullptr;
}

void AnswerArrays::for_each(const Array& array, const std::function<void(const Json&)>& visit) const
{
    // The text was parsed whole before, so it is valid JSON: an element ends at the first comma
    // or the closing bracket outside its strings and brackets.
    const char* const text = body_.constData();
    qsizetype at = array.begin + 1;
    const qsizetype last = array.end - 1; // the "]"
    while (at < last) {
        while (at < last && (is_blank(text[at]) || text[at] == ','))
            ++at;
        if (at >= last)
            break;
        const qsizetype begin = at;
        int depth = 0;
        StringSkip strings;
        for (; at < last; ++at) {
            const char byte = text[at];
            if (!strings.outside(byte)) {
                continue;
            }
            if (byte == '[' || byte == '{') {
                ++depth;
            } else if (byte == ']' || byte == '}') {
                --depth;
            } else if (byte == ',' && depth == 0) {
                break;
            }
        }
        visit(parse_counted(text + begin, text + at));
    }
}

// ---- AnswerView ---------------------------------------------------------------------------

bool AnswerView::is_array(const Json& value) const
{
    return value.is_array() || (arrays_ && arrays_->find(value));
}

bool AnswerView::all_objects(const Json& value) const
{
    if (const AnswerArrays::Array* array = arrays_ ? arrays_->find(value) : nullptr)
        return array->all_objects;
    return value.is_array()
        && std::ranges::all_of(value, [](const Json& item) { return item.is_object(); });
}

std::size_t AnswerView::reservable(const Json& value, std::size_t record_bytes) const
{
    if (const AnswerArrays::Array* array = arrays_ ? arrays_->find(value) : nullptr)
        return std::min(array->size,
            static_cast<std::size_t>(array->end - array->begin)
                / std::max<std::size_t>(1, record_bytes));
    return value.is_array() ? value.size() : 0;
}

void AnswerView::for_each(const Json& value, const std::function<void(const Json&)>& visit) const
{
    if (const AnswerArrays::Array* array = arrays_ ? arrays_->find(value) : nullptr) {
        arrays_->for_each(*array, visit);
        return;
    }
    if (value.is_array()) {
        for (const Json& item : value)
            visit(item);
    }
}

// ---- Decoding -----------------------------------------------------------------------------

Json decode_json(const QByteArray& body)
{
    // The values are walked recursively later (written back as text, destroyed), so a deep
    // answer is refused before it is built.
    if (layout_of(body, kMaxAnswerNesting).too_deep)
        return stand_in(texts::kUnreadableAnswer);
    // The parser refuses bytes that are not UTF-8, inside strings too.
    Json value = parse_counted(body.constData(), body.constData() + body.size());
    if (value.is_discarded())
        return stand_in(texts::kUnreadableAnswer);
    if (!value.is_object())
        return stand_in(texts::kInvalidAnswer);
    return value;
}

Answer decode_streamed(QByteArray body, StreamedArrays streamed)
{
    const Layout layout = layout_of(body, kMaxAnswerNesting);
    if (layout.too_deep)
        return { stand_in(texts::kUnreadableAnswer) };

    // The whole text is parsed (so its syntax and UTF-8 are checked as always), but the
    // elements of a streamed array are dropped as soon as they begin; the array itself becomes
    // a placeholder, and its place in the text is the layout's array of the same level and
    // rank. Arrays of the top level are named by their key, arrays of an object of the top
    // level by "key.key".
    const auto is_streamed = [&streamed](const std::string& name) {
        return std::ranges::any_of(
            streamed, [&name](const char* wanted) { return name == wanted; });
    };
    std::vector<AnswerArrays::Array> arrays;
    std::string keys[2]; // the last key at the top level and in an object of it
    std::optional<std::string> top_object; // the key of the object of the top level we are in
    std::size_t seen[2] = { 0, 0 };
    int streamed_at = 0; // the depth of the streamed array we are in; 0: none
    const std::int64_t limit = max_parsed_values(body.size());
    std::int64_t values = 0;
    const auto keep = [&values, limit] {
        if (++values > limit)
            refuse_as_too_large();
        return true;
    };
    Json object = Json::parse(
        body.constData(), body.constData() + body.size(),
        [&](int depth, ParseEvent event, Json& parsed) {
            if (event == ParseEvent::array_start && (depth == 1 || depth == 2)) {
                const int level = depth - 1;
                const std::size_t rank = seen[level]++;
                if (streamed_at == 0 && rank < layout.arrays[level].size()
                    && (level == 0 ? is_streamed(keys[0])
                                   : top_object && is_streamed(*top_object + '.' + keys[1]))) {
                    const auto [begin, end] = layout.arrays[level][rank];
                    arrays.push_back({ begin, end, 0, true });
                    streamed_at = depth;
                    return keep();
                }
            }
            if (streamed_at != 0) {
                if (depth == streamed_at && event == ParseEvent::array_end) {
                    parsed = AnswerArrays::placeholder(arrays.size() - 1);
                    streamed_at = 0;
                    return true;
                }
                // The elements begin one level further in; whatever lies in them goes with them.
                if (depth == streamed_at + 1) {
                    ++arrays.back().size;
                    arrays.back().all_objects
                        = arrays.back().all_objects && event == ParseEvent::object_start;
                }
                return false;
            }
            switch (event) {
            case ParseEvent::key:
                if (depth == 1 || depth == 2)
                    keys[depth - 1] = parsed.get<std::string>();
                return true;
            case ParseEvent::object_start:
                if (depth == 1)
                    top_object = keys[0];
                return keep();
            case ParseEvent::object_end:
                if (depth == 1)
                    top_object.reset();
                return true;
            case ParseEvent::array_end:
                return true;
            case ParseEvent::array_start:
            case ParseEvent::value:
                return keep();
            }
            return true;
        },
        false);
    if (object.is_discarded())
        return { stand_in(texts::kUnreadableAnswer) };
    if (!object.is_object())
        return { stand_in(texts::kInvalidAnswer) };
    if (arrays.empty())
        return { std::move(object) };
    return { std::move(object),
        std::make_shared<const AnswerArrays>(std::move(body), std::move(arrays)) };
}

} // namespace erp::infrastructure::api
