#pragma once

#include "infrastructure/api/api_json.h"
#include "infrastructure/api/http_transport.h"

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace erp::testing {

// Records every raw exchange and answers them from a queue; a queued failure stands for a
// connection, TLS or time-out failure. Like the real transport it refuses a body beyond the
// request's limit and streams a 2xx body into the request's sink; a file body is recorded as
// the request's body. Requests from several threads are taken one at a time, in the order they
// come.
class FakeHttpTransport final : public infrastructure::api::HttpTransport {
public:
    void answer(int status, QByteArray body)
    {
        const std::lock_guard lock(mutex_);
        answers_.push_back(Answer { status, std::move(body) });
    }
    void fail()
    {
        const std::lock_guard lock(mutex_);
        answers_.push_back(std::nullopt);
    }
    // The request goes out, but its answer never comes back whole (a time-out, a cut answer).
    void lose_answer()
    {
        const std::lock_guard lock(mutex_);
        answers_.push_back(Answer { kLost, {} });
    }

    infrastructure::api::HttpResponse send(const infrastructure::api::HttpRequest& request) override
    {
        const std::lock_guard lock(mutex_);
        requests.push_back(request);
        if (request.body_file) {
            // Recorded as the body that went out.
            QFile file(*request.body_file);
            if (!file.open(QIODevice::ReadOnly))
                throw infrastructure::api::TransportFailure("the file to send cannot be read");
            requests.back().body = file.readAll();
        }
        if (answers_.empty())
            throw std::logic_error("no answer queued for " + request.url.toStdString());
        const auto next = answers_.front();
        answers_.pop_front();
        if (!next)
            throw infrastructure::api::TransportFailure("connection refused");
        if (next->status == kLost)
            throw infrastructure::api::AnswerNotReceived("the answer never came");
        const bool sink = request.body_sink && next->status >= 200 && next->status <= 299;
        if (next->body.size() > request.limit_for(sink))
            throw infrastructure::api::AnswerTooLarge("too large");
        if (sink) {
            if (!next->body.isEmpty()
                && !request.body_sink(
                    next->body.constData(), static_cast<std::size_t>(next->body.size())))
                throw infrastructure::api::TransportFailure("the sink refused the body");
            return { next->status, {} };
        }
        return { next->status, next->body };
    }

    std::vector<infrastructure::api::HttpRequest> requests;

private:
    struct Answer {
        int status;
        QByteArray body;
    };
    static constexpr int kLost = -1;
    std::deque<std::optional<Answer>> answers_;
    std::mutex mutex_;
};

// Records every JSON exchange and answers them from a queue.
class FakeJsonTransport {
public:
    struct Call {
        QString method;
        QString url;
        infrastructure::api::ApiHeaders headers;
        std::optional<infrastructure::api::Json> payload;
    };

    void answer(int status, infrastructure::api::Json answer)
    {
        state_->answers.push_back({ status, std::move(answer) });
    }
    const std::vector<Call>& calls() const { return state_->calls; }

    infrastructure::api::JsonTransport transport() const
    {
        return [state = state_](const QString& method, const QString& url,
                   const infrastructure::api::ApiHeaders& headers,
                   const std::optional<infrastructure::api::Json>& payload) {
            state->calls.push_back({ method, url, headers, payload });
            if (state->answers.empty())
                throw std::logic_error("no answer queued for " + url.toStdString());
            auto next = state->answers.front();
            state->answers.pop_front();
            return next;
        };
    }

private:
    struct State {
        std::vector<Call> calls;
        std::deque<infrastructure::api::ApiResponse> answers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace erp::testing
