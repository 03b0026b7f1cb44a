"""Syslog, shell session, container, Spring Boot and PHP/Ruby output through the module."""
import json

import zantibrel


def compress(text):
    return json.loads(zantibrel.compress(text))


def test_syslog_lines_share_one_host_macro_and_come_back_whole():
    text = "".join("Mar  3 10:00:0%d webserver01.example worker[812]: reload done\n" % i for i in (1, 2, 3))
    result = compress(text)
    assert result["tokens"] == [
        {"Text": "".join("$SYS|Mar  3 10:00:0%d|$M1|worker|812|reload done\n" % i for i in (1, 2, 3))}
    ]
    assert result["dictionary"]["macros"] == {"$M1": "webserver01.example"}
    assert zantibrel.decompress(json.dumps(result)) == text


def test_syslog_restore_keeps_the_bars_of_a_message_and_lines_it_cannot_read():
    result = compress("")
    result["tokens"] = [{"Text": "$SYS|Mar  3 10:00:02|web01|cron||job|ok\n$SYS|a|b|c"}]
    assert zantibrel.decompress(json.dumps(result)) == "Mar  3 10:00:02 web01 cron: job|ok\n$SYS|a|b|c\n"


def test_shell_session_folds_empty_prompts_and_masks_whole_secrets():
    text = (
        "user@host:~$ \n" * 3
        + "user@host:~$ export\nAPI_TOKEN=abcdefghijkl\nDB_PASS=1234\nLANG=C\n"
        + "user@host:~$ \n" * 2
    )
    assert compress(text)["tokens"] == [
        {
            "Text": "user@host:~$  [3 empty prompts skipped]\nuser@host:~$ export\nAPI_TOKEN=[REDACTED]\n"
            "DB_PASS=[REDACTED]\nLANG=C\nuser@host:~$  [2 empty prompts skipped]\n"
        }
    ]


def test_a_delegate_leaves_a_segment_its_detect_refuses_as_it_is():
    # Terraform is among the shell session's delegates; run without asking,
    # it would turn the quoted line into a summary of text it does not know.
    assert compress("> quoted.\nmore text.\n")["tokens"] == [{"Text": "> quoted.\nmore text."}]


def test_pod_names_become_a_package_and_path_placeholders_and_come_back():
    text = (
        "kubectl rollout restart deployment.apps/web\n"
        "default/web-7zq9xmkp4r-x2k4q Terminating\n"
        "default/web-7zq9xmkp4r-b8m2n Running\n"
    )
    result = compress(text)
    assert result["tokens"] == [{"Text": "kubectl rollout restart deployment.apps/web\n$PK1/$P1 Terminating\n$PK1/$P2 Running"}]
    assert result["dictionary"]["packages"] == {"$PK1": "default"}
    assert {result["dictionary"]["paths"][p] for p in ("$P1", "$P2")} == {"web-7zq9xmkp4r-x2k4q", "web-7zq9xmkp4r-b8m2n"}
    # The compact text lost the final line feed; the restore ends every line with one.
    assert zantibrel.decompress(json.dumps(result)) == text


def test_spring_boot_info_lines_keep_logger_and_message_and_warnings_stay():
    s = "2024-01-15 10:00:00.123  %s 42 --- [main] %s : %s\n"
    w = s % ("WARN", "com.example.App", "Cache disabled")
    x = (
        s % ("INFO", "com.example.App", "Starting application")
        + s % ("INFO", "o.s.s.c.ThreadPoolTaskExecutor", "Initializing ExecutorService 'applicationTaskExecutor'")
        + w
    )
    result = compress(x)
    assert result["tokens"] == [{"Text": "com.example.App Starting application\n  Init bean $M1\n" + w}]
    assert result["dictionary"]["macros"] == {"$M1": "applicationTaskExecutor"}


def test_an_html_error_page_keeps_its_text_and_a_lone_less_than_sign():
    x = (
        "<html>\n<head><title>Whoops! There was an error.</title></head>\n"
        '<div class="exception_title">RuntimeException</div>\n<div>Quota 5 < 10 exceeded</div>\n</html>\n'
    )
    assert compress(x)["tokens"] == [{"Text": "\nWhoops! There was an error.\nRuntimeException\nQuota 5 < 10 exceeded\n"}]
