"""The build-log plugins through the module: maven, android_gradle and unity_unreal output."""
import json

import zantibrel


def compress(text):
    return json.loads(zantibrel.compress(text))


def lines(*items):
    return "".join(item + "\n" for item in items)


def test_maven_windows_compilation_errors_become_javac_lines():
    # The javadoc line lifts maven's confidence to 1.0, above every tool that
    # would take a slice with backslashes.
    text = lines(
        "[INFO] Scanning for projects...",
        "[INFO] Building demo 1.0",
        "[2024-01-15T10:30:45.123Z] Generating C:\\w\\demo\\target\\site\\apidocs\\index.html...",
        "[INFO] --- maven-compiler-plugin:3.11.0:compile (default-compile) @ demo ---",
        "[ERROR] COMPILATION ERROR :",
        "[ERROR] C:\\w\\demo\\src\\main\\java\\App.java:[12,5] cannot find symbol",
        "[ERROR] C:\\w\\demo\\src\\main\\java\\App.java:[20,9] incompatible types",
        "[INFO] 2 errors",
        "[INFO] BUILD FAILURE",
        "[INFO] Total time:  3.2 s",
        "[ERROR] Failed to execute goal compile (default-compile) on project demo: Compilation failure: ",
        "[ERROR] C:\\w\\demo\\src\\main\\java\\App.java:[12,5] cannot find symbol",
        "[ERROR] C:\\w\\demo\\src\\main\\java\\App.java:[20,9] incompatible types",
    )
    result = compress(text)
    # The error count, the verdict and its time stay where they stood; the
    # closing report's repeat of each error is counted.
    assert result["tokens"] == [
        {
            "Text": lines(
                "[INFO] Scanning for projects...",
                "[INFO] Building demo 1.0",
                "[2024-01-15T10:30:45.123Z] Generating C:\\w\\demo\\target\\site\\apidocs\\index.html...",
                "[INFO] --- maven-compiler-plugin:3.11.0:compile (default-compile) @ demo ---",
                "[ERROR] COMPILATION ERROR :",
                "[JAVAC] Error: cannot find symbol in C:\\w\\demo\\src\\main\\java\\App.java:12:5",
                "[JAVAC] Error: incompatible types in C:\\w\\demo\\src\\main\\java\\App.java:20:9",
                "[INFO] 2 errors",
                "[INFO] BUILD FAILURE",
                "[INFO] Total time:  3.2 s",
                "[ERROR] Failed to execute goal compile (default-compile) on project demo: Compilation failure: ",
                "(2 repeated error lines suppressed)",
                "[MAVEN] BUILD FAILURE (3.2 s)",
            )
        }
    ]
    assert zantibrel.decompress(json.dumps(result)) == result["tokens"][0]["Text"]


def test_gradle_build_becomes_its_task_report():
    tasks = [f"> Task :app:step{i} UP-TO-DATE" for i in range(7)] + [
        "> Task :app:compileDebugKotlin",
        "> Task :app:packageDebug",
        "> Task :app:testDebugUnitTest FAILED",
    ]
    text = lines("Starting a Gradle Daemon (subsequent builds will be faster)", *tasks, "BUILD FAILED in 12s")
    assert compress(text)["tokens"] == [
        {
            "Text": "Starting a Gradle Daemon (subsequent builds will be faster)\n"
            "[GRADLE] tasks=10 executed=2 up_to_date=7 failed=1\n"
            "(9 task lines suppressed)\n"
            "> Task :app:testDebugUnitTest FAILED\n"
            "BUILD FAILED in 12s\n"
        }
    ]


def test_unity_log_folds_assets_and_restores_its_guids():
    guid = "0123456789ABCDEF0123456789ABCDEF"
    warning = "LogLinker: Warning: Missing asset " + guid
    text = lines(
        "LogHAL: Display: Platform File Chunk Install is disabled",
        *[f"Loading Object Mesh0{i}" for i in range(1, 7)],
        warning,
        warning,
    )
    result = compress(text)
    assert result["tokens"] == [
        {
            "Text": "LogHAL: Display: Platform File Chunk Install is disabled\n"
            "[ENGINE_ASSETS: 6 objects loaded]\n"
            "LogLinker: Warning: Missing asset $M1\n"
            "LogLinker: Warning: Missing asset $M1\n"
        }
    ]
    assert result["dictionary"]["macros"] == {"$M1": guid}
    restored = zantibrel.decompress(json.dumps(result))
    assert restored.count(warning) == 2
