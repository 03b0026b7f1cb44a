"""A JSON-lines record of a service's logging library is read by its own format: no
record comes back as another format's line, every error record comes back whole, and
every other record comes back as written, as the same JSON, or counted."""
import json
import re
from collections import Counter

import pytest

import zantibrel

COUNT_LINE = re.compile(r"^\.\.\. (\d+) lines truncated \.\.\.$")


def rt(text):
    return zantibrel.decompress(zantibrel.compress(text))


def same_record(line, written):
    """The line as written, or the same JSON value written more compactly."""
    if line == written:
        return True
    try:
        return json.loads(line) == json.loads(written)
    except ValueError:
        return False


def account(text):
    """(input lines not back, restored lines that are no input line, lines counted)."""
    missing = Counter(line for line in text.splitlines() if line.strip())
    foreign, counted = [], 0
    for line in rt(text).splitlines():
        count = COUNT_LINE.match(line)
        if count:
            counted += int(count.group(1))
            continue
        match = next((written for written in missing if missing[written] and same_record(line, written)), None)
        if match is None:
            if line.strip():
                foreign.append(line)
            continue
        missing[match] -= 1
    return sum(missing.values()), foreign, counted


# The two records of the issue: a database's log reading took them for its own.
@pytest.mark.parametrize("record", [
    '{"level":30,"time":1734264000123,"pid":4242,"hostname":"web-1","reqId":"req-7","msg":"user login",'
    '"responseTime":12}',
    '{"ts":"2026-12-15T10:00:00Z","level":"info","request_id":"r-17","latency_ms":35,"msg":"user login"}',
], ids=["pino", "slog"])
def test_a_service_record_holding_a_msg_member_comes_back_as_written(record):
    for text in (record + "\n", (record + "\n") * 3):
        assert rt(text) == text


# One ordinary record and one error record of each library, as each writes them.
RECORDS = {
    "pino": (
        '{"level":30,"time":1734264000123,"pid":4242,"hostname":"web-1","reqId":"req-7","msg":"user login",'
        '"responseTime":12}',
        '{"level":50,"time":1734264000456,"pid":4242,"hostname":"web-1","reqId":"req-8","err":{"type":"Error",'
        '"message":"connect ECONNREFUSED 10.0.0.5:5432","stack":"Error: connect ECONNREFUSED 10.0.0.5:5432\\n'
        '    at TCPConnectWrap.afterConnect (node:net:1555:16)"},"msg":"db down"}'),
    "bunyan": (
        '{"name":"shop","hostname":"web-1","pid":4242,"level":30,"msg":"user login","time":"2026-12-15T10:00:00.000Z",'
        '"v":0}',
        '{"name":"shop","hostname":"web-1","pid":4242,"level":50,"err":{"message":"pool exhausted","name":"Error"},'
        '"msg":"checkout failed","time":"2026-12-15T10:00:02.000Z","v":0}'),
    "zap": (
        '{"level":"info","ts":1734264000.123,"caller":"server/main.go:42","msg":"user login","request_id":"r-17",'
        '"latency":0.035}',
        '{"level":"error","ts":1734264000.5,"caller":"server/db.go:88","msg":"query failed",'
        '"error":"pq: relation \\"orders\\" does not exist","stacktrace":"main.query\\n\\t/app/db.go:88"}'),
    "logrus": (
        '{"level":"info","msg":"user login","time":"2026-12-15T10:00:00Z","request_id":"r-17"}',
        '{"error":"context deadline exceeded","level":"error","msg":"upstream timeout",'
        '"time":"2026-12-15T10:00:03Z"}'),
    "slog": (
        '{"ts":"2026-12-15T10:00:00Z","level":"info","request_id":"r-17","latency_ms":35,"msg":"user login"}',
        '{"time":"2026-12-15T10:00:01.5Z","level":"ERROR","msg":"payment failed","order":"o-9",'
        '"err":"card declined"}'),
    "winston": (
        '{"level":"info","message":"user login","timestamp":"2026-12-15T10:00:00.000Z","requestId":"r-17"}',
        '{"level":"error","message":"Unhandled rejection: read ECONNRESET","stack":"Error: read ECONNRESET\\n'
        '    at TCP.onStreamRead (node:internal/stream_base_commons:217:20)","timestamp":"2026-12-15T10:00:04.000Z"}'),
    "structlog": (
        '{"event":"user login","level":"info","timestamp":"2026-12-15T10:00:00Z","request_id":"r-17"}',
        '{"event":"payment failed","level":"error","timestamp":"2026-12-15T10:00:05Z","exception":"Traceback '
        '(most recent call last):\\n  File \\"app.py\\", line 3, in pay\\nValueError: card declined"}'),
    "log4j2 JSON layout": (
        '{"instant":{"epochSecond":1734264000,"nanoOfSecond":123000000},"thread":"main","level":"INFO",'
        '"loggerName":"com.shop.Auth","message":"user login","endOfBatch":false,"threadId":1,"threadPriority":5}',
        '{"instant":{"epochSecond":1734264006,"nanoOfSecond":0},"thread":"pool-1","level":"ERROR",'
        '"loggerName":"com.shop.Pay","message":"charge failed","thrown":{"name":"java.lang.IllegalStateException",'
        '"message":"pool exhausted"},"endOfBatch":false,"threadId":14,"threadPriority":5}'),
    "Serilog compact": (
        '{"@t":"2026-12-15T10:00:00.1230000Z","@mt":"User {UserId} logged in","UserId":42,"RequestId":"r-17"}',
        '{"@t":"2026-12-15T10:00:07.0000000Z","@mt":"Charge {OrderId} failed","@l":"Error",'
        '"@x":"System.InvalidOperationException: card declined","OrderId":"o-9"}'),
    "Elastic common schema": (
        '{"@timestamp":"2026-12-15T10:00:00.123Z","log.level":"info","message":"user login","ecs.version":"1.6.0",'
        '"service.name":"shop"}',
        '{"@timestamp":"2026-12-15T10:00:08.000Z","log.level":"error","message":"charge failed",'
        '"error.message":"card declined","ecs.version":"1.6.0","service.name":"shop"}'),
    "python-json-logger": (
        '{"asctime": "2026-12-15 10:00:00,123", "levelname": "INFO", "name": "app", "message": "user login"}',
        '{"asctime": "2026-12-15 10:00:09,001", "levelname": "ERROR", "name": "app", "message": "charge failed", '
        '"exc_info": "Traceback (most recent call last):\\nValueError: card declined"}'),
    "log15": (
        '{"t":"2026-12-15T10:00:00.000Z","lvl":"info","msg":"user login","request_id":"r-17"}',
        '{"t":"2026-12-15T10:00:11.000Z","lvl":"eror","msg":"charge failed","err":"card declined"}'),
    "Docker json-file": (
        '{"log":"listening on :8080\\n","stream":"stdout","time":"2026-12-15T10:00:00.123456789Z"}',
        '{"log":"connection reset by peer\\n","stream":"stderr","time":"2026-12-15T10:00:12.5Z"}'),
    # Request logs of service frameworks: a logger's record that carries the
    # request's method and status.
    "zap request log": (
        '{"level":"info","ts":1734264000.2,"msg":"request","method":"GET","path":"/api/orders","status":200,'
        '"latency":0.012,"ip":"10.0.0.7"}',
        '{"level":"error","ts":1734264013.1,"msg":"request","method":"GET","path":"/api/orders","status":500,'
        '"latency":0.912,"ip":"10.0.0.7","error":"upstream reset"}'),
    "slog request log": (
        '{"time":"2026-12-15T10:00:00Z","level":"INFO","msg":"Response: 200 OK","method":"GET","path":"/",'
        '"status":200,"duration_ms":3}',
        '{"time":"2026-12-15T10:00:14Z","level":"ERROR","msg":"Response: 500 Internal Server Error",'
        '"method":"POST","path":"/pay","status":500,"duration_ms":41,"err":"payment gateway timeout"}'),
    "request log of a server error": (
        '{"time":"2026-12-15T10:00:00Z","level":"INFO","msg":"Response: 200 OK","method":"GET","path":"/cart",'
        '"status":200,"bytes":512}',
        '{"time":"2026-12-15T10:00:16Z","level":"INFO","msg":"Response: 503 Service Unavailable","method":"GET",'
        '"path":"/cart","status":503,"bytes":0}'),
    "pino-http": (
        '{"level":30,"time":1734264000123,"req":{"id":1,"method":"GET","url":"/"},"res":{"statusCode":200},'
        '"responseTime":4,"msg":"request completed"}',
        '{"level":50,"time":1734264015000,"req":{"id":2,"method":"POST","url":"/pay"},"res":{"statusCode":500},'
        '"err":{"type":"Error","message":"gateway timeout"},"responseTime":30001,"msg":"request errored"}'),
    "a record naming its context": (
        '{"ts":"2026-12-15T10:00:00Z","level":"info","ctx":"checkout","msg":"cart saved","items":3}',
        '{"ts":"2026-12-15T10:00:10Z","level":"error","ctx":"checkout","msg":"cart lost","error":"redis down"}'),
}


def texts_of(record, error):
    return {
        "one record": record + "\n",
        "one error record": error + "\n",
        "a short log": "\n".join([record, record, error, record]) + "\n",
        "a service log": "\n".join([record] * 6 + [error] + [record] * 6) + "\n",
        "after a command": "$ node server.js\nlistening on :8080\n" + "\n".join([record, error, record]) + "\n",
    }


@pytest.mark.parametrize("library", sorted(RECORDS))
def test_every_record_is_back_as_written_or_counted_and_every_error_record_whole(library):
    record, error = RECORDS[library]
    for name, text in texts_of(record, error).items():
        lines = [line for line in text.splitlines() if line.strip()]
        missing, foreign, counted = account(text)
        assert foreign == [], name
        assert missing == counted, name
        errors_back = [line for line in rt(text).splitlines() if same_record(line, error)]
        assert len(errors_back) == lines.count(error), name


def test_the_check_sees_a_line_written_in_another_format():
    assert account("2024-01-15 10:00:00.123 UTC [42] LOG:  ready\n") == (1, ["PG|pid=42|LOG|ready"], 0)


def test_a_database_servers_own_record_is_still_read_by_its_format():
    record = ('{"t":{"$date":"2026-12-15T10:00:00.000+00:00"},"s":"I",  "c":"NETWORK",  "id":22943,   '
              '"ctx":"listener","msg":"Connection accepted","attr":{"remote":"127.0.0.1:5000","connectionCount":3}}')
    assert rt(record + "\n") == "MONGO|ctx=listener|NETWORK|I|Connection accepted\n"


CLOUD_COMMAND = "$ aws logs tail /app/web --since 1h\n"


# A cloud tool's records are read for their messages; an error record keeps
# what its message alone would lose, on the road of a few records and on the
# road that reads a slice of many.
@pytest.mark.parametrize("library", sorted(RECORDS))
def test_after_a_cloud_tools_command_every_error_record_comes_back_whole(library):
    record, error = RECORDS[library]
    for text in (CLOUD_COMMAND + "\n".join([record, error, record]) + "\n",
                 CLOUD_COMMAND + "\n".join([error, record] * 6) + "\n",
                 CLOUD_COMMAND + "\n".join([error] * 6) + "\n"):
        errors_back = [line for line in rt(text).splitlines() if same_record(line, error)]
        assert len(errors_back) == text.splitlines().count(error)


def lograge(status, extra=""):
    return ('{"method":"GET","path":"/users","format":"html","controller":"UsersController","action":"index",'
            f'"status":{status},"duration":58.33,"view":40.43,"db":15.26{extra}}}')


def nginx_json(index, status):
    return ('{"time_local":"15/Dec/2026:10:00:%02d +0000","remote_addr":"10.0.0.%d","request_method":"GET",'
            '"request_uri":"/api/items/%d","status":%d,"body_bytes_sent":512,"http_referer":"-",'
            '"http_user_agent":"curl/8.5.0","request_time":"0.004"}' % (index, index, index, status))


# A request log whose records hold what an access log writes is still read as
# one; a record holding an error the report would leave out comes back whole.
@pytest.mark.parametrize("records, error", [
    ([nginx_json(i, 200) for i in range(12)], nginx_json(12, 200)[:-1] + ',"error":"upstream timed out"}'),
    ([lograge(200)] * 12, lograge(500, ',"error":"ActiveRecord::RecordNotFound: Couldn\'t find User"')),
], ids=["nginx JSON", "lograge"])
def test_access_records_are_reported_and_an_error_record_comes_back_whole(records, error):
    text = "\n".join(records[:6] + [error] + records[6:]) + "\n"
    out = rt(text)
    assert "$W|SUMMARY|records=12" in out
    assert out.splitlines().count(error) == 1


# A record as a service writes it for Cloud Logging: its library's members
# beside the severity, message and request members Cloud Logging reads.
GCP_STRUCTURED = ('{"severity":"INFO","message":"user login ok","timestamp":"2024-06-19T11:26:57.925Z",'
                  '"httpRequest":{"latency":"59.775s","status":403}}')
ZAP_HANDLED = '{"level":"info","ts":1718796417.9,"caller":"server/http.go:61","msg":"handled request","status":200}'


@pytest.mark.parametrize("text", [
    GCP_STRUCTURED + "\n",
    GCP_STRUCTURED + "\n" + ZAP_HANDLED + "\n",
    CLOUD_COMMAND + GCP_STRUCTURED + "\n" + ZAP_HANDLED + "\n",
    "\n".join([GCP_STRUCTURED, ZAP_HANDLED] * 6) + "\n",
    "\n".join([GCP_STRUCTURED] * 6) + "\n",
    "\n".join([GCP_STRUCTURED, ZAP_HANDLED] * 6000) + "\n",
], ids=["one record", "beside a zap record", "after a cloud tool's command", "a service log",
        "records that each carry a request", "a log long enough for the parallel road"])
def test_a_cloud_logging_records_members_are_content(text):
    assert rt(text) == text


def cloud_logging_entry(record):
    """A record as Cloud Logging exports it: the library's record as the entry's JSON payload."""
    return json.dumps({
        "insertId": "1x2y3z", "jsonPayload": json.loads(record), "logName": "projects/shop/logs/stdout",
        "receiveTimestamp": "2026-12-15T10:00:00.456Z", "resource": {"type": "k8s_container", "labels": {
            "cluster_name": "prod", "namespace_name": "shop", "pod_name": "web-7d9f8-abcde"}},
        "severity": "INFO", "timestamp": "2026-12-15T10:00:00.123Z"}, separators=(",", ":"))


def cloud_logging_request(record):
    """A record as a service writes it for Cloud Logging with the request it served."""
    members = json.loads(record)
    members.update({"severity": "INFO", "logging.googleapis.com/trace": "projects/shop/traces/4bf92f35",
                    "httpRequest": {"requestMethod": "GET", "requestUrl": "/cart", "status": 403, "latency": "0.2s"}})
    return json.dumps(members, separators=(",", ":"))


CLOUD_LOGGING_LIBRARIES = ["bunyan", "logrus", "pino", "structlog", "winston", "zap"]


@pytest.mark.parametrize("library", CLOUD_LOGGING_LIBRARIES)
def test_cloud_logging_records_of_every_library_come_back_as_the_same_objects_or_counted(library):
    record, error = RECORDS[library]
    entries = [cloud_logging_entry(line) for line in (record, error)]
    carrying = [cloud_logging_request(line) for line in (record, error)]
    for text in ("\n".join([GCP_STRUCTURED, record, error, record]) + "\n",
                 "\n".join(carrying * 3) + "\n",
                 "\n".join([record, GCP_STRUCTURED] * 6) + "\n",
                 CLOUD_COMMAND + "\n".join([record, error, GCP_STRUCTURED]) + "\n",
                 "\n".join([entries[0], entries[1], entries[0]]) + "\n",
                 "\n".join(entries * 6) + "\n"):
        missing, foreign, counted = account(text)
        assert foreign == [], text
        assert missing == counted, text
