#!/usr/bin/env bash
# Remakes tests/fixtures/real/: the output of real developer tools, run on this
# machine on small scratch projects that this script writes. The tests read
# only the committed files; this script is how they are remade when a tool's
# output changes. Its colour_twins step remakes tests/fixtures/colour_twins/
# (beside OUTPUT_DIR): the same commands run with colour off and on.
#
#   bash scripts/make_real_samples.sh [OUTPUT_DIR]
#   STEPS="hg_runs system_logs" bash scripts/make_real_samples.sh   # only those steps
#
# A missing tool is installed from Debian's packages (or PyPI for pytest)
# without prompts; a tool that cannot be had, or does not finish in time, is
# skipped with a line saying so. Projects, names, inputs and commit dates are
# fixed so that reruns differ only where the tools print times, ids or
# process numbers.
set -u

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(realpath -m "${1:-$ROOT/tests/fixtures/real}")
WORK=/tmp/zantibrel-samples
STEP_SECONDS=${STEP_SECONDS:-240}
INSTALL_SECONDS=${INSTALL_SECONDS:-600}
MAX_BYTES=50000
ROWS=$WORK/readme-rows
SKIPPED=$WORK/readme-skipped

export LC_ALL=C.UTF-8 TZ=UTC DEBIAN_FRONTEND=noninteractive

say() { printf '%s\n' "$*" >&2; }

skip() {  # TOOL REASON
    say "skipped $1: $2"
    printf -- '- %s: %s\n' "$1" "$2" >>"$SKIPPED"
}

APT_UPDATED=
apt_install() {  # PACKAGE...
    command -v apt-get >/dev/null || return 1
    if [ -z "$APT_UPDATED" ]; then
        timeout "$INSTALL_SECONDS" apt-get update -q >/dev/null 2>&1
        APT_UPDATED=1
    fi
    timeout "$INSTALL_SECONDS" apt-get install -y -q --no-install-recommends "$@" >/dev/null 2>&1
}

# ensure COMMAND PACKAGE...: the command is on PATH, installing the packages when it is not.
ensure() {
    local command=$1
    shift
    command -v "$command" >/dev/null && return 0
    say "installing $* for $command"
    apt_install "$@" && command -v "$command" >/dev/null
}

# Keeps at most MAX_BYTES of a file, ending on a whole line.
trim() {
    local file=$1
    [ "$(stat -c %s "$file")" -le "$MAX_BYTES" ] && return
    head -c "$MAX_BYTES" "$file" | sed '$d' >"$file.part"
    mv "$file.part" "$file"
}

# record TOOL FILE VERSION COMMAND: one README row for a sample already written.
record() {
    trim "$OUT/$1/$2"
    printf '| `%s/%s` | %s | `%s` |\n' "$1" "$2" "$3" "$4" >>"$ROWS"
    say "wrote $1/$2"
}

# run_into TOOL FILE COMMAND...: runs the command in the current directory and
# keeps its standard output and error, interleaved, as the sample. A failing
# command is the point of most samples; only a timeout is reported.
run_into() {
    local tool=$1 file=$2
    shift 2
    mkdir -p "$OUT/$tool"
    timeout "$STEP_SECONDS" "$@" >"$OUT/$tool/$file" 2>&1 </dev/null
    [ $? -eq 124 ] && say "note: $tool/$file stopped after ${STEP_SECONDS}s"
}

# capture TOOL FILE VERSION COMMAND...: one sample and its README row.
capture() {
    local tool=$1 file=$2 version=$3
    shift 3
    run_into "$tool" "$file" "$@"
    record "$tool" "$file" "$version" "$*"
}

fresh_dir() {  # DIR: an empty scratch directory, made the current one
    rm -rf "$1"
    mkdir -p "$1"
    cd "$1" || exit 1
}

c_make() {
    ensure gcc gcc && ensure make make || { skip "c_make" "gcc or make not available"; return; }
    fresh_dir "$WORK/c_make"
    mkdir src
    cat >src/parser.h <<'EOF'
int parse_args(int argc, char **argv);
EOF
    cat >src/main.c <<'EOF'
#include <stdio.h>
#include "parser.h"

int main(int argc, char **argv) {
    int count = parse_args(argc, argv)
    printf("%d arguments\n", count);
    return undefined_total;
}
EOF
    cat >src/parser.c <<'EOF'
#include "parser.h"

int parse_args(int argc, char **argv) {
    int unused;
    char *name = argc;
    return argc > 1 ? argv : 0;
}
EOF
    cat >src/tool.c <<'EOF'
#include <stdio.h>

int main(void) {
    printf("%d\n", missing_helper(3));
    return 0;
}
EOF
    cat >Makefile <<'EOF'
CFLAGS ?= -Wall -Wextra -O0 -g
all: app tool
app: src/main.o src/parser.o
	$(CC) -o $@ $^
tool: src/tool.o
	$(CC) -o $@ $^
clean:
	rm -f app tool src/*.o
.PHONY: all clean
EOF
    local version
    version="$(make --version | head -1); $(gcc --version | head -1)"
    capture c_make build_errors.txt "$version" make -k
    make clean >/dev/null
    capture c_make build_errors_color.txt "$version" make -k "CFLAGS=-Wall -Wextra -O0 -g -fdiagnostics-color=always"
}

cmake_ninja() {
    ensure cmake cmake && ensure ninja ninja-build && ensure g++ g++ \
        || { skip "cmake_ninja" "cmake, ninja or g++ not available"; return; }
    fresh_dir "$WORK/cmake_ninja"
    mkdir src
    cat >CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(inventory CXX)
set(CMAKE_CXX_STANDARD 20)
add_library(inventory src/inventory.cpp)
add_executable(report src/report.cpp)
target_link_libraries(report inventory)
EOF
    cat >src/inventory.hpp <<'EOF'
#pragma once
#include <map>
#include <string>

class Inventory {
public:
    void add(const std::string& item, int count);
    int count(const std::string& item) const;
private:
    std::map<std::string, int> items_;
};
EOF
    cat >src/inventory.cpp <<'EOF'
#include "inventory.hpp"

void Inventory::add(const std::string& item, int count) {
    items_.insert(item, count);
}

int Inventory::count(const std::string& item) const {
    return items_[item];
}
EOF
    cat >src/report.cpp <<'EOF'
#include <iostream>
#include "inventory.hpp"

int main() {
    Inventory stock;
    stock.add("bolts", 12);
    std::cout << stock.total() << '\n';
}
EOF
    local version
    version="$(cmake --version | head -1); ninja $(ninja --version); $(g++ --version | head -1)"
    capture cmake_ninja configure.txt "$version" cmake -S . -B build -G Ninja
    # One job, so that the steps and their errors come in the same order on every run.
    capture cmake_ninja build_errors.txt "$version" cmake --build build -j 1 -- -k 0
}

ctest_run() {
    ensure ctest cmake && ensure ninja ninja-build && ensure gcc gcc \
        || { skip "ctest" "cmake, ninja or gcc not available"; return; }
    fresh_dir "$WORK/ctest"
    cat >CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(checks C)
enable_testing()
add_executable(check_sum check_sum.c)
add_test(NAME sum_small COMMAND check_sum 1 2 3)
add_test(NAME sum_large COMMAND check_sum 40 2 43)
add_test(NAME sum_null COMMAND check_sum crash 0 0)
add_test(NAME sum_slow COMMAND check_sum sleep 0 0)
set_tests_properties(sum_slow PROPERTIES TIMEOUT 1)
EOF
    cat >check_sum.c <<'EOF'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 4) return 2;
    if (strcmp(argv[1], "crash") == 0) {
        int *missing = NULL;
        return *missing;
    }
    if (strcmp(argv[1], "sleep") == 0) sleep(5);
    long sum = atol(argv[1]) + atol(argv[2]);
    long expected = atol(argv[3]);
    if (sum != expected) {
        fprintf(stderr, "FAIL: %s + %s: expected %ld, got %ld\n", argv[1], argv[2], expected, sum);
        return 1;
    }
    printf("ok: %ld\n", sum);
    return 0;
}
EOF
    timeout "$STEP_SECONDS" cmake -S . -B build -G Ninja >/dev/null && timeout "$STEP_SECONDS" cmake --build build >/dev/null \
        || { skip "ctest" "the test project did not build"; return; }
    capture ctest test_failures.txt "$(ctest --version | head -1)" ctest --test-dir build --output-on-failure
}

rust() {
    command -v cargo >/dev/null || ensure cargo cargo || { skip "rust" "cargo not available"; return; }
    export CARGO_NET_OFFLINE=true CARGO_TARGET_DIR=$WORK/rust/target
    fresh_dir "$WORK/rust/ledger"
    mkdir src
    cat >Cargo.toml <<'EOF'
[package]
name = "ledger"
version = "0.1.0"
edition = "2021"
EOF
    cat >src/lib.rs <<'EOF'
pub struct Entry {
    pub account: String,
    pub cents: i64,
}

pub fn balance(entries: &[Entry]) -> i64 {
    let unused_total = 0;
    entries.iter().map(|e| e.cents).sum::<i64>().to_string()
}

pub fn find(entries: &[Entry], account: &str) -> Option<&Entry> {
    entries.iter().find(|e| e.acount == account)
}
EOF
    local version
    version="$(cargo --version); $(rustc --version)"
    capture rust build_errors.txt "$version" cargo build
    capture rust build_errors_color.txt "$version" cargo build --color=always

    fresh_dir "$WORK/rust/ledger_tests"
    mkdir src
    sed 's/"ledger"/"ledger_tests"/' "$WORK/rust/ledger/Cargo.toml" >Cargo.toml
    cat >src/lib.rs <<'EOF'
pub fn split_cents(total: i64, parts: i64) -> Vec<i64> {
    let share = total / parts;
    vec![share; parts as usize]
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn splits_evenly() {
        assert_eq!(split_cents(300, 3), vec![100, 100, 100]);
    }

    #[test]
    fn keeps_every_cent() {
        assert_eq!(split_cents(100, 3).iter().sum::<i64>(), 100);
    }

    #[test]
    fn rejects_zero_parts() {
        let parts = split_cents(100, 0);
        assert!(parts.is_empty());
    }

    #[test]
    #[should_panic(expected = "negative")]
    fn refuses_negative_totals() {
        split_cents(-5, 1);
    }
}
EOF
    # The backtrace setting is fixed so that reruns print the same frames.
    capture rust test_failures.txt "$version" env RUST_BACKTRACE=1 cargo test
}

# rust_crate NAME: a scratch binary crate NAME under the rust scratch directory,
# made the current directory; its src/main.rs is read from standard input.
rust_crate() {
    fresh_dir "$WORK/rust/$1"
    mkdir src
    printf '[package]\nname = "%s"\nversion = "0.1.0"\nedition = "2021"\n' "$1" >Cargo.toml
    cat >src/main.rs
}

# Code frames of several shapes: borrow errors with labels on three lines,
# warnings with notes and help, type mismatches over lines far apart ("..."),
# a span over many lines, and trait help with notes in library files.
rust_frames() {
    command -v cargo >/dev/null || ensure cargo cargo || { skip "rust_frames" "cargo not available"; return; }
    export CARGO_NET_OFFLINE=true CARGO_TARGET_DIR=$WORK/rust/target
    local version
    version="$(cargo --version); $(rustc --version)"
    rust_crate borrow <<'EOF'
use std::collections::HashMap;

fn longest(a: &str, b: &str) -> usize {
    let n = a.len();
    n.max(b.len())
}

fn main() {
    let unused = 5;
    let mut s = String::from("x");
    let r1 = &mut s;
    let r2 = &mut s;
    println!("{}, {}", r1, r2);
    let mut v = vec![1, 2, 3];
    let first = &v[0];
    v.push(4);
    println!("{} {}", first, longest("a", "b"));
}
EOF
    capture rust borrow_errors.txt "$version" cargo build
    rust_crate types <<'EOF'
fn parse(s: &str) -> i32 {
    s.parse().unwrap()
}

fn pick(flag: bool) -> i32 {
    if flag {
        1
    } else {
        let a = 2;
        let b = 3;
        let c = 4;
        let d = a + b + c;
        println!("{}", d);
        "seven"
    }
}

fn label(n: i32) -> String {
    match n {
        0 => "zero",
        _ => "many",
    }
}

fn main() {
    let v = vec![1, 2, 3];
    println!("{}", v.len() + parse("4"));
    println!("{} {}", pick(true), label(2));
}

fn maybe(x: bool) -> i32 {
    if x {
        let a = 1;
        let b = 2;
        let c = 3;
        let d = 4;
        let e = 5;
        a + b + c + d + e
    }
}
EOF
    capture rust type_errors.txt "$version" cargo build
}

# go_module NAME: an empty Go module example.com/NAME, made the current
# directory, built offline with caches under the scratch directory.
go_module() {
    ensure go golang-go || return 1
    export GOPROXY=off GOFLAGS=-mod=mod GOCACHE=$WORK/go/cache GOPATH=$WORK/go/path GOTOOLCHAIN=local
    fresh_dir "$WORK/go/$1"
    printf 'module example.com/%s\n\ngo 1.19\n' "$1" >go.mod
}

go_tests() {
    go_module shapes || { skip "go" "go not available (Debian package golang-go)"; return; }
    cat >shapes.go <<'EOF'
package shapes

type Rect struct{ W, H float64 }

func (r Rect) Area() float64      { return r.W * r.H }
func (r Rect) Perimeter() float64 { return r.W + r.H }

var scales map[string]float64

func Scale(r Rect, name string) Rect {
	scales[name] = 2
	return Rect{r.W * scales[name], r.H * scales[name]}
}
EOF
    cat >shapes_test.go <<'EOF'
package shapes

import "testing"

func TestArea(t *testing.T) {
	if got := (Rect{2, 3}).Area(); got != 6 {
		t.Errorf("Area() = %v, want 6", got)
	}
}

func TestPerimeter(t *testing.T) {
	if got := (Rect{2, 3}).Perimeter(); got != 10 {
		t.Errorf("Perimeter() = %v, want 10", got)
	}
}

func TestScale(t *testing.T) {
	t.Log("scaling a 1x1 rectangle")
	if got := Scale(Rect{1, 1}, "double"); got.W != 2 {
		t.Fatalf("Scale().W = %v, want 2", got.W)
	}
}
EOF
    local version
    version=$(go version)
    timeout "$STEP_SECONDS" go vet ./... >/dev/null 2>&1  # warms the build cache so both runs print only the tests
    capture go test_verbose.txt "$version" go test -v ./...
    capture go test_json.txt "$version" go test -json ./...
}

# pytest_project DIR: the pricing project and its tests in DIR, made the current
# directory; PYTHON is set to a python that has pytest, PYTEST_VERSION to both
# versions. Fails where none can be had.
pytest_project() {
    PYTHON=python3
    command -v python3 >/dev/null || ensure python3 python3 || return 1
    if ! python3 -c 'import pytest' 2>/dev/null; then
        say "installing pytest from PyPI into a scratch environment"
        python3 -m venv "$WORK/pyenv" && "$WORK/pyenv/bin/pip" install -q pytest || return 1
        PYTHON=$WORK/pyenv/bin/python
    fi
    PYTEST_VERSION="$("$PYTHON" --version); pytest $("$PYTHON" -c 'import pytest; print(pytest.__version__)')"
    fresh_dir "$1"
    cat >pricing.py <<'EOF'
def net_price(gross, discount_percent):
    return round(gross * (1 - discount_percent / 100), 2)


def unit_price(total, count):
    return total / count


def load_rates(path):
    with open(path) as rates:
        return dict(line.split("=") for line in rates)
EOF
    cat >test_pricing.py <<'EOF'
import pytest

from pricing import load_rates, net_price, unit_price


@pytest.fixture
def rates():
    return load_rates("/nonexistent/rates.txt")


def test_net_price_keeps_cents():
    assert net_price(19.99, 10) == 17.99


def test_net_price_full_discount():
    assert net_price(50, 100) == 0


def test_unit_price_of_empty_order():
    assert unit_price(10, 0) == 0


@pytest.mark.parametrize("gross,expected", [(100, 90), (200, 180), (10, 8)])
def test_ten_percent_off(gross, expected):
    assert net_price(gross, 10) == expected


def test_rates_have_vat(rates):
    assert "vat" in rates


@pytest.mark.skip(reason="rates service not mocked yet")
def test_remote_rates():
    pass
EOF
}

pytest_run() {
    pytest_project "$WORK/pytest/pricing" || { skip "pytest" "python3 with pytest not available"; return; }
    local python=$PYTHON version=$PYTEST_VERSION pytest_flags
    pytest_flags="-p no:cacheprovider"
    capture pytest verbose.txt "$version" "$python" -m pytest -v $pytest_flags --junitxml=junit.xml
    cp junit.xml "$OUT/pytest/junit.xml"
    record pytest junit.xml "$version" "$python -m pytest -v $pytest_flags --junitxml=junit.xml"
    capture pytest quiet.txt "$version" "$python" -m pytest -q $pytest_flags
    capture pytest verbose_color.txt "$version" "$python" -m pytest -v --color=yes $pytest_flags
}

python_traceback() {
    command -v python3 >/dev/null || { skip "python" "python3 not available"; return; }
    fresh_dir "$WORK/python/settings"
    cat >settings.py <<'EOF'
import json


class ConfigError(Exception):
    pass


def read_port(text):
    return int(json.loads(text)["port"])


def load(path):
    try:
        with open(path) as config:
            return read_port(config.read())
    except (KeyError, ValueError) as bad:
        raise ConfigError(f"bad settings in {path}") from bad


def start(path):
    try:
        return load(path)
    except ConfigError:
        fallback = {"port": "eighty"}
        return int(fallback["port"])


start("settings.json")
EOF
    printf '{"host": "localhost", "port": "http"}\n' >settings.json
    capture python chained_traceback.txt "$(python3 --version)" python3 settings.py
}

node_runs() {
    ensure node nodejs || { skip "node" "node not available"; return; }
    fresh_dir "$WORK/node/orders"
    cat >orders.js <<'EOF'
'use strict';
const fs = require('fs');

function readOrders(path) {
  return JSON.parse(fs.readFileSync(path, 'utf8'));
}

function totalOf(orders) {
  return orders.items.reduce((sum, item) => sum + item.price * item.quantity, 0);
}

function report(path) {
  const orders = readOrders(path);
  console.log(`total: ${totalOf(orders)}`);
}

report(process.argv[2]);
EOF
    printf '{"customer": "acme", "lines": []}\n' >orders.json
    cat >orders.test.js <<'EOF'
'use strict';
const test = require('node:test');
const assert = require('node:assert');

function discount(total, code) {
  if (code === 'HALF') return total / 2;
  if (code === 'NONE') return total;
  throw new RangeError(`unknown discount code: ${code}`);
}

test('half price', () => {
  assert.strictEqual(discount(80, 'HALF'), 40);
});

test('no discount keeps the total', () => {
  assert.strictEqual(discount(80, 'NONE'), 79);
});

test('unknown codes', () => {
  assert.strictEqual(discount(80, 'TENOFF'), 70);
});

test('async lookup', async () => {
  await Promise.reject(new Error('discount service refused the connection'));
});
EOF
    local version
    version="node $(node --version)"
    capture node uncaught_error.txt "$version" node orders.js orders.json
    capture node test_failures.txt "$version" node --test orders.test.js
    capture node test_failures_color.txt "$version" env FORCE_COLOR=1 node --test --test-reporter=spec orders.test.js
}

java_runs() {
    ensure javac default-jdk-headless || { skip "java" "javac not available"; return; }
    fresh_dir "$WORK/java/shop"
    mkdir -p src/shop
    cat >src/shop/Cart.java <<'EOF'
package shop;

import java.util.ArrayList;
import java.util.List;

public class Cart {
    private final List<Item> items = new ArrayList<>();

    public void add(Item item) {
        items.add(item);
    }

    public int total() {
        long sum = 0;
        for (Item item : items) {
            sum += item.price();
        }
        return sum;
    }

    public String describe() {
        return items.size() + " items, " + totl() + " cents";
    }
}
EOF
    cat >src/shop/Item.java <<'EOF'
package shop;

public record Item(String name, int price) {}
EOF
    local version
    version=$(javac -version 2>&1)
    capture java javac_errors.txt "$version" javac -d out src/shop/Cart.java src/shop/Item.java

    mkdir -p trace/shop
    cat >trace/shop/Checkout.java <<'EOF'
package shop;

import java.io.FileNotFoundException;
import java.io.FileReader;
import java.io.IOException;
import java.io.UncheckedIOException;

public class Checkout {
    static String readPrices(String path) {
        try (FileReader reader = new FileReader(path)) {
            return String.valueOf((char) reader.read());
        } catch (FileNotFoundException missing) {
            throw new UncheckedIOException("price list not found: " + path, missing);
        } catch (IOException failed) {
            throw new UncheckedIOException(failed);
        }
    }

    static int checkout(String path) {
        try {
            return readPrices(path).length();
        } catch (RuntimeException cause) {
            throw new IllegalStateException("checkout failed for cart 42", cause);
        }
    }

    public static void main(String[] args) {
        checkout("/nonexistent/prices.csv");
    }
}
EOF
    timeout "$STEP_SECONDS" javac -d trace/out trace/shop/Checkout.java \
        && capture java chained_stack_trace.txt "$(java -version 2>&1 | head -1)" java -cp trace/out shop.Checkout
    java_short_trace
    maven_build
}

# A trace of a few frames with its cause, well under a kilobyte: the size of
# an uncaught exception in a small program.
java_short_trace() {
    ensure javac default-jdk-headless || { skip "java" "javac not available"; return; }
    fresh_dir "$WORK/java/refund"
    mkdir -p shop
    cat >shop/Refund.java <<'EOF'
package shop;

public class Refund {
    static int stockOf(int item) {
        throw new IllegalStateException("no stock record for item " + item);
    }

    static void refund(int item) {
        try {
            stockOf(item);
        } catch (IllegalStateException missing) {
            throw new RuntimeException("refund failed for item " + item, missing);
        }
    }

    public static void main(String[] args) {
        refund(7);
    }
}
EOF
    timeout "$STEP_SECONDS" javac -d out shop/Refund.java \
        && capture java short_stack_trace.txt "$(java -version 2>&1 | head -1)" java -cp out shop.Refund
}

maven_build() {
    ensure mvn maven || { skip "maven" "mvn not available"; return; }
    fresh_dir "$WORK/java/maven-shop"
    mkdir -p src/main/java/shop
    cp "$WORK/java/shop/src/shop/"*.java src/main/java/shop/
    cat >pom.xml <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>example</groupId>
  <artifactId>shop</artifactId>
  <version>1.0</version>
  <properties>
    <maven.compiler.release>17</maven.compiler.release>
    <project.build.sourceEncoding>UTF-8</project.build.sourceEncoding>
  </properties>
  <build>
    <plugins>
      <plugin>
        <groupId>org.apache.maven.plugins</groupId>
        <artifactId>maven-resources-plugin</artifactId>
        <version>3.3.1</version>
      </plugin>
      <plugin>
        <groupId>org.apache.maven.plugins</groupId>
        <artifactId>maven-compiler-plugin</artifactId>
        <version>3.11.0</version>
      </plugin>
    </plugins>
  </build>
</project>
EOF
    local version
    version=$(mvn -v 2>/dev/null | head -1 | sed 's/\x1b\[[0-9;]*m//g')
    capture maven offline_build.txt "$version" mvn -o -B compile
    # Batch mode turns colour off; a terminal or a CI log that asks for it gets
    # it in every level tag and status line.
    capture maven color_build.txt "$version" mvn -o -B -Dstyle.color=always compile
}

# git_scratch_repo DIR DATE: an empty repository in DIR, made the current
# directory, with a fixed author, committing at DATE until a step says otherwise.
git_scratch_repo() {
    fresh_dir "$1"
    export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
    export GIT_AUTHOR_NAME="Sample Author" GIT_AUTHOR_EMAIL=author@example.com
    export GIT_COMMITTER_NAME="Sample Author" GIT_COMMITTER_EMAIL=author@example.com
    export GIT_AUTHOR_DATE="$2" GIT_COMMITTER_DATE="$2"
    git init -q -b main .
}

# git_notes_repo DIR: a repository of two branches whose last commits change the
# same line, made the current directory, with uncommitted work: a changed file,
# an untracked one and a file taken out of the index.
git_notes_repo() {
    git_scratch_repo "$1" "2024-01-02T10:00:00Z"
    printf 'timeout = 30\nretries = 3\nmode = safe\n' >settings.ini
    printf '# Notes\n\nFirst release.\n' >README.md
    git add . && git commit -q -m "Add settings and readme"
    export GIT_AUTHOR_DATE="2024-01-03T10:00:00Z" GIT_COMMITTER_DATE="2024-01-03T10:00:00Z"
    printf 'def retry(times):\n    for attempt in range(times):\n        yield attempt\n' >retry.py
    git add retry.py && git commit -q -m "Add retry helper"
    git checkout -q -b feature
    export GIT_AUTHOR_DATE="2024-01-04T10:00:00Z" GIT_COMMITTER_DATE="2024-01-04T10:00:00Z"
    sed -i 's/timeout = 30/timeout = 60/' settings.ini
    git commit -q -am "Raise the timeout"
    git checkout -q main
    export GIT_AUTHOR_DATE="2024-01-05T10:00:00Z" GIT_COMMITTER_DATE="2024-01-05T10:00:00Z"
    sed -i 's/timeout = 30/timeout = 10/' settings.ini
    git commit -q -am "Lower the timeout"
    printf 'def retry(times, fail_fast=False):\n    for attempt in range(times):\n        if fail_fast and attempt:\n            raise RuntimeError("retry failed")\n        yield attempt\n' >retry.py
    printf 'scratch\n' >todo.txt
    git rm -q --cached README.md
}

git_runs() {
    ensure git git || { skip "git" "git not available"; return; }
    git_notes_repo "$WORK/git/notes"
    local version
    version=$(git --version)
    capture git status.txt "$version" git status
    capture git diff.txt "$version" git diff
    capture git diff_color.txt "$version" git -c color.ui=always diff
    capture git log_patches.txt "$version" git log -p --stat
    git add retry.py README.md && git commit -q -m "Retry can fail fast"
    rm -f todo.txt
    capture git merge_conflict.txt "$version" git merge feature
    capture git conflict_status.txt "$version" git status
    capture git conflict_diff.txt "$version" git diff
}

nginx_run() {
    ensure nginx nginx-light || ensure nginx nginx || { skip "nginx" "nginx not available"; return; }
    command -v curl >/dev/null || ensure curl curl || { skip "nginx" "curl not available"; return; }
    fresh_dir "$WORK/nginx"
    mkdir -p html/private html/docs logs temp
    printf '<html><body>home</body></html>\n' >html/index.html
    printf 'guide\n' >html/docs/guide.txt
    printf 'secret\n' >html/private/keys.txt
    chmod -R a+rX "$WORK"
    cat >nginx.conf <<EOF
worker_processes 1;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/logs/error.log warn;
events { worker_connections 64; }
http {
    access_log $WORK/nginx/logs/access.log combined;
    client_body_temp_path $WORK/nginx/temp/body;
    proxy_temp_path $WORK/nginx/temp/proxy;
    fastcgi_temp_path $WORK/nginx/temp/fastcgi;
    uwsgi_temp_path $WORK/nginx/temp/uwsgi;
    scgi_temp_path $WORK/nginx/temp/scgi;
    server {
        listen 127.0.0.1:18080;
        root $WORK/nginx/html;
        location /private/ { deny all; }
        location /api/ { proxy_pass http://127.0.0.1:18081; proxy_connect_timeout 1s; }
        location /reports/ { proxy_pass http://127.0.0.1:18082; proxy_read_timeout 1s; }
    }
}
EOF
    # An upstream that accepts connections and never answers, for a read timeout.
    python3 -c 'import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 18082)); s.listen(8); time.sleep(30)' &
    local silent_upstream=$! tries=0
    until (exec 3<>/dev/tcp/127.0.0.1/18082) 2>/dev/null || [ $((tries += 1)) -gt 50 ]; do sleep 0.1; done
    nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" 2>>logs/error.log || {
        kill "$silent_upstream"
        skip "nginx" "nginx did not start"
        return
    }
    local base=http://127.0.0.1:18080 agent="Mozilla/5.0 (X11; Linux x86_64) Firefox/120.0"
    curl() { command curl --max-time 10 "$@"; }
    for path in / /index.html /docs/guide.txt /docs/missing.txt /private/keys.txt /api/orders \
        /reports/daily /favicon.ico; do
        curl -s -o /dev/null -A "$agent" "$base$path"
    done
    for probe in /wp-login.php /.env /phpmyadmin/index.php /cgi-bin/test.cgi /.git/config; do
        curl -s -o /dev/null -A "Mozilla/5.0 zgrab/0.x" "$base$probe"
    done
    curl -s -o /dev/null --path-as-is "$base/../../etc/passwd"
    curl -s -o /dev/null -X POST -d 'user=admin' "$base/api/login"
    nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -s quit 2>/dev/null
    kill "$silent_upstream" 2>/dev/null
    sleep 1
    mkdir -p "$OUT/nginx"
    local version
    version=$(nginx -v 2>&1)
    cp logs/access.log "$OUT/nginx/access.log"
    record nginx access.log "$version" "curl requests to 127.0.0.1:18080 (see make_real_samples.sh)"
    cp logs/error.log "$OUT/nginx/error.log"
    record nginx error.log "$version" "error_log at level warn during the same requests"
}

postgres_bin() {  # the directory of initdb, or nothing
    local dir
    for dir in $(dirname "$(command -v initdb 2>/dev/null)" 2>/dev/null) /usr/lib/postgresql/*/bin; do
        [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ] && { echo "$dir"; return; }
    done
}

postgres_run() {
    local bin
    bin=$(postgres_bin)
    if [ -z "$bin" ]; then
        apt_install postgresql
        bin=$(postgres_bin)
    fi
    [ -n "$bin" ] && command -v psql >/dev/null || { skip "postgresql" "server or psql not available"; return; }
    id postgres >/dev/null 2>&1 || { skip "postgresql" "no postgres user to run the server as"; return; }
    fresh_dir "$WORK/postgresql"
    mkdir sock
    chown -R postgres "$WORK/postgresql"
    local as_postgres="runuser -u postgres --"
    $as_postgres "$bin/initdb" -D data -U postgres --auth=trust >/dev/null 2>&1 \
        || { skip "postgresql" "initdb failed"; return; }
    $as_postgres "$bin/pg_ctl" -D data -l server.log -w -t 30 -o \
        "-p 15432 -k $WORK/postgresql/sock -c listen_addresses= -c log_min_duration_statement=200 -c log_line_prefix='%m [%p] %u@%d '" \
        start >/dev/null || { skip "postgresql" "server did not start"; return; }
    local sql="psql -h $WORK/postgresql/sock -p 15432 -U postgres -X -q"
    $sql -c "CREATE DATABASE shop" >/dev/null
    timeout "$STEP_SECONDS" $sql -d shop >/dev/null 2>&1 <<'EOF'
CREATE TABLE orders (id integer PRIMARY KEY, customer text NOT NULL, total numeric);
INSERT INTO orders VALUES (1, 'acme', 10.5), (2, 'globex', 99);
INSERT INTO orders VALUES (1, 'initech', 5);
INSERT INTO orders VALUES (3, NULL, 1);
SELECT * FROM order_lines;
SELECT total / 0 FROM orders;
SELEC customer FROM orders;
SELECT pg_sleep(0.3), count(*) FROM orders;
CREATE ROLE reader LOGIN;
SET ROLE reader;
SELECT * FROM orders;
RESET ROLE;
SET statement_timeout = '100ms';
SELECT pg_sleep(1);
EOF
    $as_postgres "$bin/pg_ctl" -D data -m fast -w stop >/dev/null
    mkdir -p "$OUT/postgresql"
    cp server.log "$OUT/postgresql/server.log"
    record postgresql server.log "$("$bin/postgres" --version)" \
        "postgres -c log_min_duration_statement=200, then failing statements through psql (see make_real_samples.sh)"
}

# A fresh folder for a playbook run, ansible's own state and temporary files kept inside it, no
# colour, retry files or localhost warning.
ansible_workdir() {
    fresh_dir "$1"
    export ANSIBLE_HOME=$1/home ANSIBLE_LOCAL_TEMP=$1/tmp ANSIBLE_NOCOLOR=1
    export ANSIBLE_RETRY_FILES_ENABLED=false ANSIBLE_LOCALHOST_WARNING=false
}

ansible_run() {
    ensure ansible-playbook ansible-core || { skip "ansible" "ansible not available"; return; }
    ansible_workdir "$WORK/ansible"
    cat >site.yml <<EOF
- hosts: localhost
  connection: local
  gather_facts: false
  vars:
    ansible_python_interpreter: $(command -v python3)
    release_dir: $WORK/ansible/release
  tasks:
    - name: Create the release directory
      ansible.builtin.file:
        path: "{{ release_dir }}"
        state: directory
    - name: Write the release note
      ansible.builtin.copy:
        content: "release 1.2\n"
        dest: "{{ release_dir }}/NOTES.txt"
    - name: Read the service config
      ansible.builtin.command: cat /etc/zantibrel-sample/service.conf
      ignore_errors: true
    - name: Check the disk quota
      ansible.builtin.assert:
        that: release_dir is match('/srv/.*')
        fail_msg: "release directory {{ release_dir }} is outside /srv"
    - name: Never reached
      ansible.builtin.debug:
        msg: unreachable
EOF
    capture ansible playbook_failure.txt "$(ansible-playbook --version | head -1)" ansible-playbook -i localhost, site.yml
}

# A loop of four items, two of them failing, in each of ansible's displays: the default callback,
# the community YAML callback (Debian's ansible package carries it) and the default callback's YAML
# result format, each result's header over its body in the last two.
ansible_loop_runs() {
    ensure ansible-playbook ansible || { skip "ansible" "ansible not available"; return; }
    ansible-doc -t callback community.general.yaml >/dev/null 2>&1 || apt_install ansible
    ansible_workdir "$WORK/ansible_loop"
    cat >site.yml <<EOF
- hosts: localhost
  connection: local
  gather_facts: false
  vars:
    ansible_python_interpreter: $(command -v python3)
  tasks:
    - name: Loop with per-item failures
      ansible.builtin.command: test {{ item }} -lt 3
      loop: [1, 2, 3, 4]
      ignore_errors: true
    - name: Write the release marker
      ansible.builtin.command: echo release
    - name: Read the service config
      ansible.builtin.command: cat /etc/zantibrel-sample/service.conf
EOF
    local version
    version=$(ansible-playbook --version | head -1)
    capture ansible loop_failures_default.txt "$version" ansible-playbook -i localhost, site.yml
    capture ansible loop_failures_yaml_callback.txt "$version" \
        env ANSIBLE_STDOUT_CALLBACK=community.general.yaml ansible-playbook -i localhost, site.yml
    capture ansible loop_failures_result_format_yaml.txt "$version" \
        env ANSIBLE_CALLBACK_RESULT_FORMAT=yaml ansible-playbook -i localhost, site.yml
}

terraform_runs() {
    # No Debian package holds terraform: the step runs where it is installed.
    command -v terraform >/dev/null || { skip "terraform" "terraform not installed"; return; }
    fresh_dir "$WORK/terraform"
    # The machine's own CLI settings stay out of the samples; the built-in
    # terraform_data resource needs no provider to download.
    export TF_CLI_CONFIG_FILE=/dev/null
    cat >main.tf <<'EOF'
resource "terraform_data" "bucket" {
  input = "shop-logs"
}

resource "terraform_data" "migrate" {
  triggers_replace = [terraform_data.bucket.id]
  provisioner "local-exec" {
    command = "echo 'running migrations'; echo 'applied 0001_init'; sleep 11; echo 'error: relation users already exists' >&2; exit 3"
  }
}

resource "terraform_data" "seed" {
  provisioner "local-exec" {
    command = "printf 'seeding 3 rows\\ndone\\n'"
  }
}

output "bucket" {
  value = terraform_data.bucket.output
}
EOF
    terraform init -no-color >/dev/null 2>&1 || { skip "terraform" "terraform init failed"; return; }
    local version
    version=$(terraform version | head -1)
    capture terraform apply_failure.txt "$version" terraform apply -auto-approve
    # The migration passes now and the bucket's input changes: the failed
    # resource is replaced and the bucket updated in place.
    sed -i 's/exit 3/exit 0/; s/input = "shop-logs"/input = "shop-logs-v2"/' main.tf
    capture terraform apply_replace.txt "$version" terraform apply -auto-approve
    capture terraform destroy.txt "$version" terraform destroy -auto-approve
}

valgrind_run() {
    ensure valgrind valgrind && ensure gcc gcc || { skip "valgrind" "valgrind or gcc not available"; return; }
    fresh_dir "$WORK/valgrind"
    cat >leak.c <<'EOF'
#include <stdlib.h>
#include <string.h>
#include <stdio.h>

static char *copy_name(const char *name) {
    char *copy = malloc(strlen(name));
    strcpy(copy, name);
    return copy;
}

int main(void) {
    int *counts = malloc(10 * sizeof *counts);
    int flag;
    for (int i = 0; i < 10; ++i) counts[i] = i;
    printf("%d\n", counts[10]);
    if (flag) puts("flag set");
    char *name = copy_name("inventory");
    printf("%s\n", name);
    counts = malloc(32);
    return 0;
}
EOF
    timeout "$STEP_SECONDS" gcc -g -O0 -o leak leak.c || { skip "valgrind" "the leaking program did not build"; return; }
    capture valgrind leak_check.txt "$(valgrind --version)" valgrind --leak-check=full ./leak
}

# tool_project DIR COMMAND PACKAGE: an empty scratch directory for a step whose
# tool is the command from one Debian package, made the current one; the step
# is skipped (a failure is returned) when the command cannot be had.
tool_project() {
    ensure "$2" "$3" || { skip "$1" "$2 not available (Debian package $3)"; return 1; }
    fresh_dir "$WORK/$1"
}

# A small C program with a type error, an undeclared name and a warning, for
# the compilers' own forms of diagnostics.
c_broken_source() {
    cat >stock.c <<'EOF'
#include <stdio.h>

struct item { const char *name; int count; };

int total(const struct item *items, int n) {
    int sum;
    for (int i = 0; i <= n; i++) sum += items[i].count;
    return sum;
}

int main(void) {
    struct item items[] = {{"bolts", 12}, {"nuts", 40}};
    int count = "two";
    printf("%s\n", total(items, count));
    return missing_total;
}
EOF
}

clang_runs() {
    tool_project clang clang clang || return
    c_broken_source
    local version
    version=$(clang --version | head -1)
    capture clang build_errors.txt "$version" clang -Wall -Wextra -c stock.c
    capture clang build_errors_color.txt "$version" clang -Wall -Wextra -fcolor-diagnostics -c stock.c
}

gcc_json_diagnostics() {
    ensure gcc gcc && ensure make make || { skip "gcc_json" "gcc or make not available"; return; }
    fresh_dir "$WORK/gcc_json"
    c_broken_source
    local version
    version=$(gcc --version | head -1)
    capture gcc_json diagnostics.json "$version" gcc -Wall -Wextra -fdiagnostics-format=json -c stock.c
    # The same diagnostics as a build prints them: make's command line, the JSON, make's error.
    capture gcc_json make_diagnostics.txt "$(make --version | head -1); $version" \
        make "CFLAGS=-Wall -Wextra -fdiagnostics-format=json" stock.o
}

sanitizer_runs() {
    ensure gcc gcc || { skip "sanitizer" "gcc not available"; return; }
    fresh_dir "$WORK/sanitizer"
    cat >overflow.c <<'EOF'
#include <stdlib.h>
#include <string.h>

static int sum_counts(const int *counts, int n) {
    int sum = 0;
    for (int i = 0; i <= n; i++) sum += counts[i];
    return sum;
}

int main(int argc, char **argv) {
    int *counts = malloc(8 * sizeof *counts);
    memset(counts, 0, 8 * sizeof *counts);
    /* With an argument the sum stays in bounds, and the freed block is read instead. */
    int sum = sum_counts(counts, argc > 1 ? 7 : 8);
    free(counts);
    if (argc > 1) return counts[0];
    return sum + (argc > 2 ? atoi(argv[1]) : 0);
}
EOF
    cat >shift.c <<'EOF'
#include <stdio.h>
#include <limits.h>

int scale(int value, int bits) { return value << bits; }

int main(void) {
    int big = INT_MAX;
    printf("%d\n", big + 1);
    printf("%d\n", scale(1, 40));
    return 0;
}
EOF
    local version
    version=$(gcc --version | head -1)
    timeout "$STEP_SECONDS" gcc -g -O0 -fsanitize=address -o overflow overflow.c \
        && timeout "$STEP_SECONDS" gcc -g -O0 -fsanitize=undefined -o shift shift.c \
        || { skip "sanitizer" "the sanitized programs did not build"; return; }
    export ASAN_OPTIONS=detect_leaks=0:color=never UBSAN_OPTIONS=print_stacktrace=1
    capture sanitizer asan_heap_overflow.txt "$version" ./overflow
    capture sanitizer asan_use_after_free.txt "$version" ./overflow again
    capture sanitizer ubsan_overflow.txt "$version" ./shift
}

gdb_backtrace() {
    ensure gdb gdb && ensure gcc gcc || { skip "gdb" "gdb or gcc not available"; return; }
    fresh_dir "$WORK/gdb"
    cat >crash.c <<'EOF'
#include <stdio.h>
#include <string.h>

struct order { char *customer; int lines; };

static size_t name_length(const struct order *order) { return strlen(order->customer); }

static size_t report(const struct order *orders, int n) {
    size_t total = 0;
    for (int i = 0; i < n; i++) total += name_length(&orders[i]);
    return total;
}

int main(void) {
    struct order orders[] = {{"acme", 2}, {NULL, 1}};
    printf("%zu\n", report(orders, 2));
    return 0;
}
EOF
    timeout "$STEP_SECONDS" gcc -g -O0 -o crash crash.c || { skip "gdb" "the crashing program did not build"; return; }
    capture gdb backtrace.txt "$(gdb --version | head -1)" \
        gdb -q -batch -nx -ex run -ex bt -ex "info registers rip" ./crash
}

make_parallel() {
    ensure gcc gcc && ensure make make || { skip "make_parallel" "gcc or make not available"; return; }
    fresh_dir "$WORK/make_parallel"
    mkdir src
    local name
    for name in alpha beta gamma delta; do
        printf 'int %s_value(void) { return %s_missing + 1; }\n' "$name" "$name" >"src/$name.c"
    done
    printf 'int epsilon_value(void) { return 5; }\n' >src/epsilon.c
    cat >Makefile <<'EOF'
OBJECTS = src/alpha.o src/beta.o src/gamma.o src/delta.o src/epsilon.o
libparts.a: $(OBJECTS)
	ar rcs $@ $^
clean:
	rm -f libparts.a src/*.o
.PHONY: clean
EOF
    capture make_parallel build_errors.txt "$(make --version | head -1); $(gcc --version | head -1)" make -j4 -k -O
}

meson_build() {
    command -v meson >/dev/null || ensure meson meson || { skip "meson" "meson not available"; return; }
    command -v ninja >/dev/null || ensure ninja ninja-build || { skip "meson" "ninja not available"; return; }
    fresh_dir "$WORK/meson"
    cat >meson.build <<'EOF'
project('ledger', 'c', version : '0.3.0')
zlib = dependency('zlib', required : false)
executable('ledger', 'ledger.c', 'balance.c')
test('balance', executable('balance_test', 'balance_test.c', 'balance.c'))
EOF
    printf 'int balance(int a, int b);\nint main(void) { return balance(1, 2) != 3; }\n' >balance_test.c
    printf 'int balance(int a, int b) { return a - b }\n' >balance.c
    printf '#include <stdio.h>\nint balance(int a, int b);\nint main(void) { printf("%%d\\n", balance(4)); return 0; }\n' >ledger.c
    local version
    version="meson $(meson --version); ninja $(ninja --version)"
    capture meson setup.txt "$version" meson setup build
    capture meson compile_errors.txt "$version" meson compile -C build
}

autoconf_configure() {
    ensure autoconf autoconf && ensure gcc gcc || { skip "autoconf" "autoconf or gcc not available"; return; }
    fresh_dir "$WORK/autoconf"
    cat >configure.ac <<'EOF'
AC_INIT([ledger], [0.3.0])
AC_PROG_CC
AC_CHECK_HEADERS([stdlib.h zstd_missing.h])
AC_CHECK_LIB([ledgercore], [ledger_open], [], [AC_MSG_ERROR([libledgercore is required to build ledger])])
AC_OUTPUT
EOF
    timeout "$STEP_SECONDS" autoconf || { skip "autoconf" "autoconf failed"; return; }
    local version
    version=$(autoconf --version | head -1)
    capture autoconf configure.txt "$version" ./configure
    mkdir -p "$OUT/autoconf"
    cp config.log "$OUT/autoconf/config.log"
    record autoconf config.log "$version" "./configure (its config.log)"
}

php_runs() {
    tool_project php php php-cli || return
    cat >Cart.php <<'EOF'
<?php
class Cart {
    private array $items = [];
    public function add(string $sku, int $count) {
        $this->items[$sku] = $count
    }
}
EOF
    cat >checkout.php <<'EOF'
<?php
function load_prices(string $path): array {
    $text = file_get_contents($path);
    return json_decode($text, true);
}

function total(array $cart, array $prices): float {
    $sum = 0;
    foreach ($cart as $sku => $count) {
        $sum += $prices[$sku] * $count;
    }
    return $sum;
}

$prices = load_prices(__DIR__ . '/prices.json');
echo total(['bolt' => 2], $prices), "\n";
EOF
    local version
    version=$(php --version | head -1)
    capture php lint_error.txt "$version" php -l Cart.php
    capture php fatal_error.txt "$version" php -d display_errors=stderr -d log_errors=0 checkout.php
}

ruby_exception() {
    tool_project ruby ruby ruby || return
    cat >invoice.rb <<'EOF'
require 'json'

class Invoice
  def initialize(path)
    @lines = JSON.parse(File.read(path))['lines']
  end

  def total
    @lines.sum { |line| line['price'] * line['quantity'] }
  end
end

puts Invoice.new(ARGV[0]).total
EOF
    printf '{"customer": "acme"}\n' >invoice.json
    capture ruby uncaught_error.txt "$(ruby --version)" ruby invoice.rb invoice.json
}

perl_runs() {
    ensure perl perl && ensure prove perl || { skip "perl" "perl or prove not available"; return; }
    fresh_dir "$WORK/perl"
    cat >report.pl <<'EOF'
use strict;
use warnings;

my %stock = (bolts => 12, nuts => undef);
my $total = 0;
for my $item (sort keys %stock) {
    $total += $stock{$item};
}
print "total: $total\n";
open(my $rates, '<', '/nonexistent/rates.txt') or die "cannot read rates: $!";
EOF
    mkdir t
    cat >t/stock.t <<'EOF'
use strict;
use warnings;
use Test::More tests => 4;

sub restock { my ($count, $add) = @_; return $count + $add; }

is(restock(2, 3), 5, 'adds to the stock');
is(restock(2, -3), 0, 'never goes below zero');
ok(restock(0, 0), 'an empty restock keeps something');
is_deeply([sort qw(b a)], [qw(a b c)], 'sorted names');
EOF
    local version
    version=$(perl -e 'printf "perl %vd", $^V')
    capture perl die_and_warn.txt "$version" perl report.pl
    capture perl prove_tap.txt "$version" prove -v t/
}

go_runs() {
    go_module orders || { skip "go" "go not available (Debian package golang-go)"; return; }
    mkdir report
    cat >report/report.go <<'EOF'
package report

import "fmt"

func Describe(id int, lines []int) string {
	return fmt.Sprintf("order %d has %s lines", id, len(lines))
}
EOF
    cat >orders.go <<'EOF'
package orders

import "sync"

type Order struct {
	ID    int
	Lines []int
}

func Count(orders []Order) int {
	total := 0
	var wg sync.WaitGroup
	for _, o := range orders {
		wg.Add(1)
		go func(o Order) {
			defer wg.Done()
			total += len(o.Lines)
		}(o)
	}
	wg.Wait()
	return total
}

func Line(o Order, i int) int { return o.Lines[i] }
EOF
    cat >orders_test.go <<'EOF'
package orders

import "testing"

func TestCount(t *testing.T) {
	orders := []Order{{1, []int{1, 2}}, {2, []int{3}}, {3, nil}, {4, []int{4, 5, 6}}}
	if got := Count(orders); got != 6 {
		t.Errorf("Count() = %d, want 6", got)
	}
}

func TestLine(t *testing.T) {
	if got := Line(Order{7, []int{1}}, 3); got != 1 {
		t.Errorf("Line() = %d, want 1", got)
	}
}
EOF
    local version
    version=$(go version)
    capture go vet.txt "$version" go vet ./...
    capture go test_race.txt "$version" go test -race -run TestCount .
    capture go test_panic.txt "$version" go test -run TestLine .
}

tsc_run() {
    ensure tsc node-typescript || { skip "tsc" "tsc not available (Debian package node-typescript)"; return; }
    fresh_dir "$WORK/tsc"
    cat >cart.ts <<'EOF'
interface Item {
  sku: string;
  price: number;
}

function total(items: Item[]): number {
  return items.reduce((sum, item) => sum + item.price, "0");
}

const items: Item[] = [{ sku: 42, price: 3 }];
console.log(total(items).toFixed(2, 3));
let label: string = total(items);
EOF
    capture tsc type_errors.txt "tsc $(tsc --version)" tsc --noEmit --strict cart.ts
}

# A small Python module with a type error, unused imports and an undefined name,
# for the linters that read it without running it.
python_lint_project() {
    cat >billing.py <<'EOF'
import os
import sys


def invoice_total(lines: list[dict]) -> int:
    total = 0
    for line in lines:
        total += line["price"] * line["quantity"]
    return str(total)


def customer_name(record):
    if record == None:
        return undefined_default
    return record.get("name")
EOF
}

# The linters from PyPI, installed into one scratch environment.
python_linters() {
    local venv=$WORK/linters
    if [ ! -x "$venv/bin/pylint" ]; then
        say "installing mypy, ruff, pylint and flake8 from PyPI into a scratch environment"
        python3 -m venv "$venv" && timeout "$INSTALL_SECONDS" "$venv/bin/pip" install -q mypy ruff pylint flake8 \
            || { skip "python_linters" "the linters could not be installed"; return; }
    fi
    fresh_dir "$WORK/python_linters"
    python_lint_project
    export PATH="$venv/bin:$PATH"
    capture mypy type_errors.txt "$(mypy --version)" mypy --no-incremental --strict billing.py
    capture ruff lint_errors.txt "$(ruff --version)" ruff check --no-cache --select E,F,W billing.py
    capture pylint lint_errors.txt "pylint $(python -c 'import pylint; print(pylint.__version__)')" \
        pylint --persistent=n --score=y billing.py
    capture flake8 lint_errors.txt "flake8 $(flake8 --version | head -1 | cut -d' ' -f1)" flake8 billing.py
}

pip_errors() {
    command -v python3 >/dev/null || { skip "pip" "python3 not available"; return; }
    fresh_dir "$WORK/pip"
    python3 -m venv env || { skip "pip" "no venv module"; return; }
    mkdir -p broken_pkg
    cat >broken_pkg/setup.py <<'EOF'
from setuptools import setup

raise RuntimeError("ledger needs libledgercore 2.1 or later")
setup(name="ledger", version="0.3.0")
EOF
    local version
    version=$(env/bin/pip --version | cut -d' ' -f1,2)
    capture pip missing_package.txt "$version" env/bin/pip install --no-index --disable-pip-version-check ledger-core==2.1
    capture pip setup_failure.txt "$version" env/bin/pip install --no-index --no-build-isolation --disable-pip-version-check ./broken_pkg
}

python_logging() {
    command -v python3 >/dev/null || { skip "python_logging" "python3 not available"; return; }
    fresh_dir "$WORK/python_logging"
    cat >worker.py <<'EOF'
import json
import logging
import sys

logging.basicConfig(level=logging.DEBUG, stream=sys.stdout,
                    format="%(asctime)s %(levelname)-8s %(name)s: %(message)s")
log = logging.getLogger("billing.worker")


def charge(order):
    if order["amount"] <= 0:
        raise ValueError(f"order {order['id']} has no amount")
    return order["amount"] * 100


for order in [{"id": 1, "amount": 5}, {"id": 2, "amount": 0}, {"id": 3, "amount": 7}]:
    log.debug("charging order %s", order["id"])
    try:
        log.info("charged %s cents for order %s", charge(order), order["id"])
    except ValueError:
        log.exception("charge failed for order %s", order["id"])
log.warning("retry queue holds %d orders", 1)
log.error("worker stopped: %s", json.dumps({"failed": [2]}))
EOF
    capture python_logging worker.txt "$(python3 --version)" python3 worker.py
}

# Structured logs: one JSON object a line, as logging libraries write them,
# one of them holding a traceback in a string value.
json_logs() {
    command -v python3 >/dev/null || { skip "json_logs" "python3 not available"; return; }
    fresh_dir "$WORK/json_logs"
    cat >service.py <<'EOF'
import json
import logging
import sys
import traceback


class JsonLines(logging.Formatter):
    def format(self, record):
        entry = {"time": self.formatTime(record, "%Y-%m-%dT%H:%M:%S"), "level": record.levelname,
                 "logger": record.name, "message": record.getMessage()}
        if record.exc_info:
            entry["exception"] = "".join(traceback.format_exception(*record.exc_info))
        return json.dumps(entry)


handler = logging.StreamHandler(sys.stdout)
handler.setFormatter(JsonLines())
log = logging.getLogger("orders.api")
log.addHandler(handler)
log.setLevel(logging.INFO)

log.info("listening on 127.0.0.1:8000")
for order_id in (41, 42, 43):
    log.info("GET /orders/%d 200", order_id)
try:
    {"id": 44}["customer"]
except KeyError:
    log.exception("GET /orders/44 failed")
log.warning("slow response for /orders/45: 2300 ms")
log.error("database connection refused: 127.0.0.1:5432")
EOF
    capture json_logs service.ndjson "$(python3 --version)" python3 service.py
}

shellcheck_run() {
    tool_project shellcheck shellcheck shellcheck || return
    cat >deploy.sh <<'EOF'
#!/bin/bash
target=$1
files=$(ls $target/*.tar.gz)
for f in $files; do
  cp $f /srv/releases/
done
if [ $target == "prod" ]; then
  echo "deploying to $Target"
fi
cd /srv/releases
rm -rf $RELEASE_DIR/*
EOF
    capture shellcheck warnings.txt "$(shellcheck --version | sed -n 2p)" shellcheck deploy.sh
}

yamllint_run() {
    tool_project yamllint yamllint yamllint || return
    cat >deploy.yml <<'EOF'
service:
  name: orders
  replicas: 3
  replicas: 4
  ports:
   - 8080
  env:
    - name: MODE
      value: yes
  image: registry.example.com/orders:1.4   
EOF
    capture yamllint lint_errors.txt "$(yamllint --version)" yamllint deploy.yml
}

xmllint_run() {
    tool_project xmllint xmllint libxml2-utils || return
    cat >catalog.xml <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<catalog>
  <item sku="bolt-12">
    <name>Bolt</name>
    <price currency="EUR">0.12</price>
  </item>
  <item sku="nut-40">
    <name>Nut & washer</name>
    <price>0.05</pric>
  </item>
</catalog>
EOF
    capture xmllint parse_errors.txt "$(xmllint --version 2>&1 | head -1)" xmllint --noout catalog.xml
}

jq_run() {
    tool_project jq jq jq || return
    printf '{"orders": [{"id": 1, "total": 9.5}, {"id": 2, "total": "n/a"}]}\n' >orders.json
    printf '{"orders": [{"id": 3, "total": 4}\n' >truncated.json
    local version
    version=$(jq --version)
    capture jq type_error.txt "$version" jq '.orders[0].total + .orders[1].total' orders.json
    capture jq parse_error.txt "$version" jq . truncated.json
}

sqlite_run() {
    tool_project sqlite sqlite3 sqlite3 || return
    cat >orders.sql <<'EOF'
CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT NOT NULL, total REAL);
INSERT INTO orders VALUES (1, 'acme', 10.5);
INSERT INTO orders VALUES (1, 'globex', 99);
INSERT INTO orders VALUES (2, NULL, 1);
SELECT total / 0, x FROM orders;
SELEC customer FROM orders;
EOF
    capture sqlite3 statement_errors.txt "sqlite3 $(sqlite3 --version | cut -d' ' -f1)" sqlite3 shop.db ".read orders.sql"
}

# Python's http.server on 127.0.0.1 and its request log; a second server on
# the same port fails to start.
python_http_server() {
    command -v python3 >/dev/null && command -v curl >/dev/null || { skip "http_server" "python3 or curl not available"; return; }
    fresh_dir "$WORK/http_server"
    mkdir -p site/docs
    printf 'guide\n' >site/docs/guide.txt
    python3 -u -m http.server 18090 --bind 127.0.0.1 --directory site >server.log 2>&1 &
    local server=$! tries=0
    until (exec 3<>/dev/tcp/127.0.0.1/18090) 2>/dev/null || [ $((tries += 1)) -gt 50 ]; do sleep 0.1; done
    local path
    for path in / /docs/guide.txt /docs/missing.txt /api/orders /.env; do
        command curl -s -o /dev/null --max-time 5 "http://127.0.0.1:18090$path"
    done
    command curl -s -o /dev/null --max-time 5 -X POST "http://127.0.0.1:18090/api/orders"
    local version
    version=$(python3 --version)
    capture http_server address_in_use.txt "$version" python3 -m http.server 18090 --bind 127.0.0.1
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    mkdir -p "$OUT/http_server"
    cp server.log "$OUT/http_server/access.log"
    record http_server access.log "$version" "python3 -m http.server 18090 --bind 127.0.0.1, then curl requests (see make_real_samples.sh)"
}

# A small C project that every version-control step below keeps: two commits,
# then a line that two lines of work change differently, for a conflict.
vcs_project() {
    cat >parser.c <<'EOF'
/* parser.c: reads the arguments of the report tool */
#include <stdio.h>

int parse_args(int argc, char **argv) {
    int limit = 10;
    return argc > limit ? -1 : argc;
}
EOF
    printf '# Parser\n\nReads the arguments.\n' >README.md
}

vcs_second_change() {  # the second commit of every step
    sed -i 's|int parse_args|/* A negative count means too many arguments. */\nint parse_args|' parser.c
}

vcs_local_edits() {  # uncommitted work for status and diff
    sed -i 's/Reads the arguments./Reads and checks the arguments./' README.md
    printf 'scratch\n' >todo.txt
}

vcs_conflicting_edit() {  # LIMIT: each line of work sets the limit differently
    sed -i "s/int limit = [0-9]*;/int limit = $1;/" parser.c
}

VCS_AUTHOR="Sample Author <author@example.com>"

vcs_home() {  # each tool keeps its settings in a scratch home, not the user's
    export HOME=$WORK/vcs-home
    mkdir -p "$HOME"
}

hg_runs() {
    ensure hg mercurial || { skip "mercurial" "hg not available"; return; }
    vcs_home
    export HGPLAIN=1 HGRCPATH=/dev/null HGUSER=$VCS_AUTHOR HGMERGE=internal:merge
    fresh_dir "$WORK/hg/parser"
    hg init -q .
    vcs_project
    hg add -q && hg commit -q -m "Add the parser and its readme" -d "2024-01-02 10:00 +0000"
    vcs_second_change
    hg commit -q -m "Say what a negative count means" -d "2024-01-03 10:00 +0000"
    vcs_conflicting_edit 20
    hg commit -q -m "Raise the argument limit" -d "2024-01-04 10:00 +0000"
    hg update -q 1
    vcs_conflicting_edit 5
    hg commit -q -m "Lower the argument limit" -d "2024-01-05 10:00 +0000"
    local version
    version=$(hg --version | head -1)
    capture hg log.txt "$version" hg log
    capture hg annotate.txt "$version" hg annotate -u -n parser.c
    vcs_local_edits
    capture hg status.txt "$version" hg status
    capture hg diff.txt "$version" hg diff
    hg revert -q --all --no-backup && rm -f todo.txt
    capture hg update.txt "$version" hg update 0
    hg update -q 3
    capture hg merge_conflict.txt "$version" hg merge 2
}

svn_runs() {
    ensure svn subversion && ensure svnadmin subversion || { skip "subversion" "svn not available"; return; }
    vcs_home
    fresh_dir "$WORK/svn"
    svnadmin create repo
    local url=file://$WORK/svn/repo svn="svn --non-interactive --username author"
    $svn mkdir -q -m "Lay out trunk and branches" "$url/trunk" "$url/branches"
    $svn checkout -q "$url/trunk" work && cd work || return
    vcs_project
    $svn add -q parser.c README.md && $svn commit -q -m "Add the parser and its readme"
    vcs_second_change
    $svn commit -q -m "Say what a negative count means"
    $svn copy -q -m "Branch for the limit change" "$url/trunk" "$url/branches/limit"
    vcs_conflicting_edit 5
    $svn commit -q -m "Lower the argument limit"
    $svn checkout -q "$url/branches/limit" "$WORK/svn/limit"
    (cd "$WORK/svn/limit" && vcs_conflicting_edit 20 && $svn commit -q -m "Raise the argument limit")
    $svn update -q
    local version
    version=$(svn --version --quiet)
    version="svn, version $version"
    capture svn log.txt "$version" $svn log
    capture svn annotate.txt "$version" $svn annotate parser.c
    vcs_local_edits
    capture svn status.txt "$version" $svn status
    capture svn diff.txt "$version" $svn diff
    $svn revert -q -R . && rm -f todo.txt
    $svn update -q -r 3
    capture svn update.txt "$version" $svn update
    capture svn merge_conflict.txt "$version" $svn merge --accept postpone "^/branches/limit"
}

cvs_runs() {
    ensure cvs cvs || { skip "cvs" "cvs not available"; return; }
    vcs_home
    fresh_dir "$WORK/cvs"
    export CVSROOT=$WORK/cvs/root
    cvs -Q init
    mkdir import && (cd import && vcs_project && cvs -Q import -m "Add the parser and its readme" parser sample start)
    cvs -Q checkout -d work parser && cvs -Q checkout -d other parser
    cd work || return
    vcs_second_change
    cvs -Q commit -m "Say what a negative count means"
    (cd ../other && cvs -Q update && vcs_conflicting_edit 20 && cvs -Q commit -m "Raise the argument limit")
    local version
    version=$(cvs --version | grep -m1 'Concurrent')
    capture cvs log.txt "$version" cvs log parser.c
    capture cvs annotate.txt "$version" cvs annotate parser.c
    vcs_local_edits
    capture cvs status.txt "$version" cvs status
    capture cvs diff.txt "$version" cvs diff -u
    rm -f todo.txt
    vcs_conflicting_edit 5
    capture cvs update_conflict.txt "$version" cvs update
    cd ../other || return
    cvs -Q update -r 1.1 parser.c
    capture cvs update.txt "$version" cvs update -A
}

bzr_runs() {
    ensure bzr bzr || { skip "bazaar" "bzr not available"; return; }
    vcs_home
    export BRZ_EMAIL=$VCS_AUTHOR BZR_EMAIL=$VCS_AUTHOR
    fresh_dir "$WORK/bzr"
    bzr init -q trunk && cd trunk || return
    vcs_project
    bzr add -q && bzr commit -q -m "Add the parser and its readme" --commit-time "2024-01-02 10:00:00 +0000"
    vcs_second_change
    bzr commit -q -m "Say what a negative count means" --commit-time "2024-01-03 10:00:00 +0000"
    bzr checkout -q . ../checkout
    bzr branch -q . ../limit
    (cd ../limit && vcs_conflicting_edit 20 \
        && bzr commit -q -m "Raise the argument limit" --commit-time "2024-01-04 10:00:00 +0000")
    vcs_conflicting_edit 5
    bzr commit -q -m "Lower the argument limit" --commit-time "2024-01-05 10:00:00 +0000"
    local version
    version=$(bzr --version | head -1)
    capture bzr log.txt "$version" bzr log
    capture bzr annotate.txt "$version" bzr annotate --all parser.c
    vcs_local_edits
    capture bzr status.txt "$version" bzr status
    capture bzr diff.txt "$version" bzr diff
    bzr revert -q --no-backup && rm -f todo.txt
    (cd ../checkout && capture bzr update.txt "$version" bzr update)
    capture bzr merge_conflict.txt "$version" bzr merge ../limit
}

darcs_runs() {
    ensure darcs darcs || { skip "darcs" "darcs not available"; return; }
    vcs_home
    export DARCS_EMAIL=$VCS_AUTHOR DARCS_DONT_COLOR=1 DARCS_DONT_ESCAPE_TRAILING_SPACES=1
    fresh_dir "$WORK/darcs"
    darcs init -q --repodir trunk && cd trunk || return
    vcs_project
    darcs add -q parser.c README.md && darcs record -q -a -m "Add the parser and its readme"
    darcs clone -q . ../behind
    vcs_second_change
    darcs record -q -a -m "Say what a negative count means"
    darcs clone -q . ../limit
    (cd ../limit && vcs_conflicting_edit 20 && darcs record -q -a -m "Raise the argument limit")
    vcs_conflicting_edit 5
    darcs record -q -a -m "Lower the argument limit"
    local version
    version="darcs $(darcs --version)"
    capture darcs log.txt "$version" darcs log
    capture darcs annotate.txt "$version" darcs annotate parser.c
    vcs_local_edits
    capture darcs status.txt "$version" darcs whatsnew --summary --look-for-adds
    capture darcs diff.txt "$version" darcs diff
    darcs revert -q -a && rm -f todo.txt
    (cd ../behind && capture darcs update.txt "$version" darcs pull -a ../trunk)
    capture darcs merge_conflict.txt "$version" darcs pull -a --mark-conflicts ../limit
}

fossil_runs() {
    ensure fossil fossil || { skip "fossil" "fossil not available"; return; }
    vcs_home
    export USER=author
    fresh_dir "$WORK/fossil"
    fossil init --admin-user author --date-override 2024-01-01T10:00:00 parser.fossil >/dev/null
    mkdir work && cd work || return
    fossil open ../parser.fossil >/dev/null
    vcs_project
    local commit="fossil commit --hash --no-warnings --user-override author"
    fossil add parser.c README.md >/dev/null
    $commit -m "Add the parser and its readme" --date-override 2024-01-02T10:00:00 >/dev/null
    vcs_second_change
    $commit -m "Say what a negative count means" --date-override 2024-01-03T10:00:00 >/dev/null
    vcs_conflicting_edit 20
    $commit -m "Raise the argument limit" --branch limit --date-override 2024-01-04T10:00:00 >/dev/null
    fossil update trunk >/dev/null
    vcs_conflicting_edit 5
    $commit -m "Lower the argument limit" --date-override 2024-01-05T10:00:00 >/dev/null
    local version
    version=$(fossil version)
    capture fossil log.txt "$version" fossil timeline -t ci
    capture fossil annotate.txt "$version" fossil annotate parser.c
    vcs_local_edits
    fossil add todo.txt >/dev/null
    capture fossil status.txt "$version" fossil status
    capture fossil diff.txt "$version" fossil diff
    fossil revert >/dev/null
    rm -f todo.txt
    fossil update limit >/dev/null
    capture fossil update.txt "$version" fossil update trunk
    capture fossil merge_conflict.txt "$version" fossil merge limit
}

# A repository whose files hold HTML and a markdown table, for the patches of
# git log; and git log and status as they are printed, no command line above them.
git_docs_runs() {
    ensure git git || { skip "git" "git not available"; return; }
    git_scratch_repo "$WORK/git/docs" "2024-02-01T10:00:00Z"
    cat >index.html <<'EOF'
<!DOCTYPE html>
<html>
  <head>
    <title>Status</title>
  </head>
  <body>
    <h1>Service status</h1>
    <p class="ok">All systems normal.</p>
  </body>
</html>
EOF
    cat >PROVIDERS.md <<'EOF'
# Providers

| provider | region | status |
| --- | --- | --- |
| aws | eu-west-1 | ok |
| gcp | europe-west4 | ok |
EOF
    git add . && git commit -q -m "Add the status page and the provider table"
    export GIT_AUTHOR_DATE="2024-02-02T10:00:00Z" GIT_COMMITTER_DATE="2024-02-02T10:00:00Z"
    sed -i 's|<p class="ok">All systems normal.</p>|<p class="down">Login failed for some users.</p>\n    <p>Next update at 12:00.</p>|' index.html
    sed -i 's/| gcp | europe-west4 | ok |/| gcp | europe-west4 | error: quota exceeded |\n| azure | westeurope | ok |/' PROVIDERS.md
    sed -i 's/^# Providers$/# Cloud providers/' PROVIDERS.md
    git commit -q -am "Report the login failure and the quota error"
    local version
    version=$(git --version)
    capture git docs_log_patches.txt "$version" git log -p
    capture git docs_log.txt "$version" git log
    printf '<footer>contact</footer>\n' >>index.html
    printf 'draft\n' >notes.txt
    capture git docs_status.txt "$version" git status
}

# The package logs of this machine, trimmed like every sample.
system_logs() {
    mkdir -p "$OUT/system_logs"
    local version
    version=$(dpkg-query -W -f='dpkg ${Version}' dpkg 2>/dev/null)
    copy_log() {  # LOG NAME
        [ -r "$1" ] || { skip "$1" "not readable"; return; }
        cp "$1" "$OUT/system_logs/$2"
        record system_logs "$2" "$version" "cp $1"
    }
    copy_log /var/log/dpkg.log dpkg.log
    copy_log /var/log/apt/term.log apt_term.log
}

# Plain and coloured twins, beside the samples in ../colour_twins: each command
# run once with colour off and once with it on, forced by a flag, or by a
# pseudo-terminal for a tool that colours only there. A pair differs in its
# colours alone: both runs start from the same state and run in one order (one
# thread, one job), and what two runs print differently (durations, generated
# ids, thread numbers) is set to fixed values in both files.
TWINS=$(realpath -m "$OUT/../colour_twins")

# fixed_run_values FILE...: each duration as 0.00s, a panicking thread's number
# as 1, generated ids (UUIDs) numbered in the order they first stand in each file.
fixed_run_values() {
    perl -pi -e 's/(?<![\d.])\d+\.\d+s\b/0.00s/g;
        s/\x27 \(\d+\) panicked/\x27 (1) panicked/g;
        s/\b[0-9a-f]{8}(?:-[0-9a-f]{4}){3}-[0-9a-f]{12}\b/$id{$&} ||= sprintf("00000000-0000-4000-8000-%012d", ++$ids)/ge;
        (%id, $ids) = () if eof' "$@"
}

# twin TOOL NAME VERSION PLAIN COLOUR: NAME.plain.txt and NAME.colour.txt, the
# output of the two command lines (each run by bash in the current directory),
# and their README rows. Where the coloured file is cut to the size limit, the
# plain one is cut to the same lines.
twin() {
    local tool=$1 name=$2 version=$3 plain=$OUT/$1/$2.plain.txt colour=$OUT/$1/$2.colour.txt
    run_into "$tool" "$name.plain.txt" bash -c "$4"
    run_into "$tool" "$name.colour.txt" bash -c "$5"
    fixed_run_values "$plain" "$colour"
    record "$tool" "$name.colour.txt" "$version" "$5"
    head -n "$(wc -l <"$colour")" "$plain" >"$plain.part"
    mv "$plain.part" "$plain"
    record "$tool" "$name.plain.txt" "$version" "$4"
}

# Plan, apply, a plan that changes a resource, and destroy, with three outputs
# (one sensitive). Each twin has a directory of its own, so that both apply to
# and destroy the same state; one resource depends on the other, so that each
# walk takes them in one order.
terraform_twins() {
    command -v terraform >/dev/null || { skip "terraform twins" "terraform not installed"; return; }
    export TF_CLI_CONFIG_FILE=/dev/null
    local kind
    for kind in plain colour; do
        fresh_dir "$WORK/colour_twins/terraform/$kind"
        cat >main.tf <<'EOF'
resource "terraform_data" "bucket" {
  input = "shop-logs"
}

resource "terraform_data" "queue" {
  input      = "orders"
  depends_on = [terraform_data.bucket]
}

output "region" {
  value = "eu-west-1"
}

output "bucket" {
  value = terraform_data.bucket.output
}

output "api_token" {
  value     = "s3cr3t-token"
  sensitive = true
}
EOF
        terraform init -no-color >/dev/null 2>&1 || { skip "terraform twins" "terraform init failed"; return; }
    done
    cd .. || return
    local version plain="terraform -chdir=plain" colour="terraform -chdir=colour" one="-parallelism=1"
    version=$(terraform version | head -1)
    twin terraform plan "$version" "$plain plan $one -no-color" "$colour plan $one"
    twin terraform apply "$version" "$plain apply -auto-approve $one -no-color" "$colour apply -auto-approve $one"
    sed -i 's/"orders"/"orders-v2"/' plain/main.tf colour/main.tf
    twin terraform plan_change "$version" "$plain plan $one -no-color" "$colour plan $one"
    twin terraform destroy "$version" "$plain destroy -auto-approve $one -no-color" "$colour destroy -auto-approve $one"
}

# Four tests pass, two fail and one is ignored; cargo's own lines are coloured
# as well as the test runner's, which colours through terminfo (so TERM names one).
cargo_twins() {
    command -v cargo >/dev/null || { skip "cargo twins" "cargo not available"; return; }
    export CARGO_NET_OFFLINE=true CARGO_TARGET_DIR=$WORK/rust/target RUST_BACKTRACE=0
    rust_crate tally <<'EOF'
fn average(values: &[i64]) -> i64 {
    values.iter().sum::<i64>() / values.len() as i64
}

fn main() {
    println!("{}", average(&[1, 2, 3]));
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn averages_three() {
        assert_eq!(average(&[1, 2, 3]), 2);
    }

    #[test]
    fn averages_one() {
        assert_eq!(average(&[7]), 7);
    }

    #[test]
    fn averages_negatives() {
        assert_eq!(average(&[-2, -4]), -3);
    }

    #[test]
    fn averages_zeros() {
        assert_eq!(average(&[0, 0]), 0);
    }

    #[test]
    fn rounds_half_up() {
        assert_eq!(average(&[1, 2]), 2);
    }

    #[test]
    fn empty_is_zero() {
        assert_eq!(average(&[]), 0);
    }

    #[test]
    #[ignore = "needs the large sample"]
    fn averages_a_million() {
        assert_eq!(average(&vec![1; 1_000_000]), 1);
    }
}
EOF
    # Built first, so that both runs print the tests and no compiling.
    timeout "$STEP_SECONDS" cargo test --no-run -q >/dev/null 2>&1 || { skip "cargo twins" "the crate did not build"; return; }
    local version
    version="$(cargo --version); $(rustc --version)"
    twin cargo test "$version" "cargo test --color never -- --color never --test-threads=1" \
        "cargo test --color always -- --color always --test-threads=1"
}

# pytest cuts its summary lines to the terminal's width, counting the colours'
# bytes where they are on: a wide one keeps them whole in both runs.
pytest_twins() {
    pytest_project "$WORK/colour_twins/pytest" || { skip "pytest twins" "python3 with pytest not available"; return; }
    export COLUMNS=200
    local run="$PYTHON -m pytest -p no:cacheprovider"
    twin pytest verbose "$PYTEST_VERSION" "$run -v --color=no" "$run -v --color=yes"
    twin pytest quiet "$PYTEST_VERSION" "$run -q --color=no" "$run -q --color=yes"
}

compiler_twins() {
    ensure gcc gcc || { skip "gcc twins" "gcc not available"; return; }
    fresh_dir "$WORK/colour_twins/c"
    c_broken_source
    twin gcc build_errors "$(gcc --version | head -1)" "gcc -Wall -Wextra -fdiagnostics-color=never -c stock.c" \
        "gcc -Wall -Wextra -fdiagnostics-color=always -c stock.c"
    ensure clang clang || { skip "clang twins" "clang not available"; return; }
    twin clang build_errors "$(clang --version | head -1)" "clang -Wall -Wextra -fno-color-diagnostics -c stock.c" \
        "clang -Wall -Wextra -fcolor-diagnostics -c stock.c"
}

git_twins() {
    ensure git git || { skip "git twins" "git not available"; return; }
    git_notes_repo "$WORK/colour_twins/git"
    local version
    version=$(git --version)
    twin git diff "$version" "git diff --no-color" "git diff --color=always"
    twin git log "$version" "git log -p --stat --no-color" "git log -p --stat --color=always"
    twin git log_graph "$version" "git log --graph --oneline --decorate --all --no-color" \
        "git log --graph --oneline --decorate --all --color=always"
    twin git status "$version" "git -c color.status=never status" "git -c color.status=always status"
}

# Tools that colour only on a terminal: both runs go through a pseudo-terminal,
# whose lines end in a carriage return and a line feed; the plain one turns
# colour off.
terminal_twins() {
    ensure script bsdutils || { skip "terminal twins" "script not available"; return; }
    export COLUMNS=200 LINES=24
    fresh_dir "$WORK/colour_twins/terminal"
    mkdir build docs
    printf '#!/bin/sh\necho deploying\n' >deploy.sh
    chmod +x deploy.sh
    printf 'compiling parser.c\nerror: parser.c:7: expected ";"\nlinking app\nerror: undefined reference to "total"\nwarning: 1 file skipped\n' >build.log
    ln -s build.log latest.log
    touch -h -d "2024-01-02 10:00:00" build docs deploy.sh build.log latest.log
    local in_terminal="script -qec"
    twin ls long_listing "$(ls --version | head -1)" "$in_terminal 'ls -l --color=never' /dev/null" \
        "$in_terminal 'ls -l --color=auto' /dev/null"
    twin grep matches "$(grep --version | head -1)" "$in_terminal 'grep -n --color=never error build.log' /dev/null" \
        "$in_terminal 'grep -n --color=auto error build.log' /dev/null"
    pytest_project "$WORK/colour_twins/terminal_pytest" || { skip "pytest terminal twins" "python3 with pytest not available"; return; }
    local run="$PYTHON -m pytest -p no:cacheprovider -v"
    twin pytest terminal_verbose "$PYTEST_VERSION" "$in_terminal '$run --color=no' /dev/null" "$in_terminal '$run' /dev/null"
}

write_twins_readme() {
    echo "# Plain and coloured twins"
    echo
    echo "Made by the \`colour_twins\` step of \`scripts/make_real_samples.sh\` ($(uname -sm)), last run on"
    echo "$(date -u +%Y-%m-%d): each \`NAME.plain.txt\` and \`NAME.colour.txt\` is one command run twice, with"
    echo "colour off and with it on (forced by a flag, or by a pseudo-terminal for a tool that colours only"
    echo "there, whose lines end in a carriage return). Durations, generated ids and thread numbers are set to"
    echo "fixed values in both files, so that the two differ in their escape sequences alone."
    echo "\`tests/python/test_colour_twins.py\` and \`bench/colour_twins.py\` compare what comes back of each."
    echo
    echo "| sample | tool and version | command |"
    echo "| --- | --- | --- |"
    cat "$ROWS"
    skipped_list
}

colour_twins() {
    OUT=$TWINS ROWS=$WORK/twin-readme-rows SKIPPED=$WORK/twin-readme-skipped
    mkdir -p "$OUT"
    : >"$ROWS"
    : >"$SKIPPED"
    export TERM=xterm-256color
    local part
    for part in terraform_twins cargo_twins pytest_twins compiler_twins git_twins terminal_twins; do
        ( "$part" )
    done
    write_twins_readme >"$OUT/README.md"
}

ALL_STEPS="c_make cmake_ninja ctest_run rust rust_frames go_tests pytest_run python_traceback node_runs java_runs
    git_runs git_docs_runs hg_runs svn_runs cvs_runs bzr_runs darcs_runs fossil_runs system_logs
    nginx_run postgres_run ansible_run ansible_loop_runs terraform_runs valgrind_run clang_runs gcc_json_diagnostics sanitizer_runs
    gdb_backtrace make_parallel meson_build autoconf_configure php_runs ruby_exception perl_runs go_runs
    tsc_run python_linters pip_errors python_logging json_logs shellcheck_run yamllint_run xmllint_run
    jq_run sqlite_run python_http_server colour_twins"

# The README's rows of samples that this run did not remake, so that a run of
# some steps keeps the rows of the others.
kept_rows() {
    [ -f "$OUT/README.md" ] || return 0
    grep '^| `' "$OUT/README.md" | grep -v '/handwritten_' | while IFS= read -r row; do
        grep -qF -- "${row%%\` |*}\` |" "$ROWS" || printf '%s\n' "$row"
    done
}

write_readme() {  # ROWS_FILE
    echo "# Real tool output"
    echo
    echo "Made by \`scripts/make_real_samples.sh\` ($(uname -sm)), last run on $(date -u +%Y-%m-%d), which writes the"
    echo "scratch projects under $WORK and runs each command there. Times, process ids and"
    echo "hashes of build artefacts vary between runs; names, inputs and commit dates are fixed."
    echo "\`STEPS=\"hg_runs svn_runs\" bash scripts/make_real_samples.sh\` remakes only the samples of"
    echo "those steps and keeps the other rows."
    echo
    echo "\`tests/python/test_real_output.py\` reads every file here: its table names the plugin"
    echo "that must handle each sample and the marker its output must hold. A new tool's output"
    echo "joins by a step in the script, a rerun, and a row in that table."
    echo
    echo "Files named \`handwritten_*\` are not tool output: they are written by hand in the shape"
    echo "of public system-log samples (lines opening with \"- \" and an epoch, Java-style"
    echo "application logs, syslog with \`sshd(pam_unix)\` lines), which this machine does not make."
    echo
    echo "What \`decompress\` gives back is the compact text with its placeholders and compact lines"
    echo "expanded, not the input byte for byte (the top-level README lists every change): lines that a"
    echo "plugin dropped (folded context, noise, repeats it counted, each counted where it stood) and blank"
    echo "lines do not come back. The version-control samples come back as they were written, blank lines"
    echo "aside."
    echo
    echo "| sample | tool and version | command |"
    echo "| --- | --- | --- |"
    cat "$1"
    local sample
    for sample in "$OUT"/*/handwritten_*; do
        [ -f "$sample" ] && printf '| `%s` | written by hand | (none) |\n' "${sample#"$OUT"/}"
    done
    skipped_list
}

skipped_list() {
    [ -s "$SKIPPED" ] || return 0
    echo
    echo "Skipped in the last run:"
    cat "$SKIPPED"
}

main() {
    mkdir -p "$WORK" "$OUT"
    : >"$ROWS"
    : >"$SKIPPED"
    local step
    for step in ${STEPS:-$ALL_STEPS}; do
        ( "$step" )
    done
    # A run of steps that remade no sample here (colour_twins alone) leaves the README as it was.
    if [ -z "${STEPS:-}" ] || [ -s "$ROWS" ] || [ -s "$SKIPPED" ]; then
        local all_rows=$WORK/readme-all-rows
        { [ -n "${STEPS:-}" ] && kept_rows; cat "$ROWS"; } >"$all_rows"
        write_readme "$all_rows" >"$OUT/README.md.new"
        mv "$OUT/README.md.new" "$OUT/README.md"
    fi
    say "samples in $OUT"
}

main
