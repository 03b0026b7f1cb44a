#!/usr/bin/env bash
# Remakes tests/fixtures/terraform/: terraform's plans, applies and destroys as
# its current version prints them, run offline on small configurations of the
# built-in terraform_data resource (no provider to download): changes in
# place, a replacement, a moved resource, nested values, heredocs, sensitive
# values, output values, a refresh-only plan, a saved plan, a failing
# provisioner, a check block and a configuration error; with and without
# colour, and as CI runs it (TF_IN_AUTOMATION set: no hints of commands to
# run next). Ids differ from run to run.
#
#   bash scripts/make_terraform_samples.sh [OUTPUT_DIR]
set -u

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(realpath -m "${1:-$ROOT/tests/fixtures/terraform}")
WORK=/tmp/zantibrel-terraform-samples
ROWS=$WORK/readme-rows

export LC_ALL=C.UTF-8 TZ=UTC
# The machine's own CLI settings stay out of the samples.
export TF_CLI_CONFIG_FILE=/dev/null
unset TF_IN_AUTOMATION

command -v terraform >/dev/null || { echo "terraform is not installed" >&2; exit 1; }
VERSION=$(terraform version | head -1)

fresh_dir() {  # DIR: an empty scratch directory with main.tf from stdin, initialised, made the current one
    rm -rf "$1"
    mkdir -p "$1"
    cd "$1" || exit 1
    cat >main.tf
    terraform init -no-color >/dev/null 2>&1 || { echo "terraform init failed in $1" >&2; exit 1; }
}

# sample FILE COMMAND...: runs the command, its output and errors interleaved, as the sample.
sample() {
    local file=$1
    shift
    "$@" >"$OUT/$file" 2>&1 </dev/null
    printf '| `%s` | %s | `%s%s` |\n' "$file" "$VERSION" "${TF_IN_AUTOMATION:+TF_IN_AUTOMATION=1 }" "$*" >>"$ROWS"
    echo "wrote $file" >&2
}

mkdir -p "$OUT" "$WORK"
: >"$ROWS"

# Values of every kind, and outputs of them; the second run changes the name
# (an update in place and a replacement) and the secret.
fresh_dir "$WORK/values" <<'EOF'
variable "name" {
  type    = string
  default = "shop-logs"
}

variable "secret" {
  type      = string
  default   = "hunter2"
  sensitive = true
}

resource "terraform_data" "bucket" {
  input = var.name
}

resource "terraform_data" "config" {
  input = {
    name  = var.name
    tags  = { env = "prod", team = "core" }
    ports = [80, 443]
    body  = <<-EOT
      server {
        listen 80;
      }
    EOT
  }
}

resource "terraform_data" "secret" {
  input = var.secret
}

resource "terraform_data" "replaced" {
  triggers_replace = [var.name]
}

output "bucket" {
  value = terraform_data.bucket.output
}

output "config" {
  value = terraform_data.config.output
}

output "secret" {
  value     = terraform_data.secret.output
  sensitive = true
}
EOF
sample plan_saved.txt terraform plan -no-color -out=tfplan
terraform apply -auto-approve tfplan >/dev/null 2>&1
CHANGE=(-var name=shop-logs-v2 -var secret=hunter3)
sample plan_changes.txt terraform plan -no-color "${CHANGE[@]}"
sample plan_changes.colour.txt terraform plan "${CHANGE[@]}"
printf 'yes\n' >answer
"$(command -v terraform)" apply -no-color "${CHANGE[@]}" <answer >"$OUT/apply_interactive.txt" 2>&1
printf '| `%s` | %s | `%s` |\n' apply_interactive.txt "$VERSION" \
    "terraform apply -no-color ${CHANGE[*]} (answered yes)" >>"$ROWS"
# An output's value changed with no resource to change, then a resource renamed.
sed -i 's/value = terraform_data.bucket.output/value = "${terraform_data.bucket.output}-x"/' main.tf
sample plan_refresh_only.txt terraform plan -no-color -refresh-only "${CHANGE[@]}"
sed -i 's/resource "terraform_data" "secret" {/resource "terraform_data" "secret_v2" {/; s/terraform_data.secret.output/terraform_data.secret_v2.output/' main.tf
cat >>main.tf <<'EOF'

moved {
  from = terraform_data.secret
  to   = terraform_data.secret_v2
}
EOF
sample plan_moved.txt terraform plan -no-color "${CHANGE[@]}"
sample destroy.txt terraform destroy -auto-approve -no-color "${CHANGE[@]}"

# As CI runs it: no outputs, so the plan ends with its counts and the apply with its summary.
fresh_dir "$WORK/automation" <<'EOF'
resource "terraform_data" "web" {
  input = "web-1"
}

resource "terraform_data" "queue" {
  input = "orders"
  provisioner "local-exec" {
    command = "echo registered orders queue"
  }
}
EOF
export TF_IN_AUTOMATION=1
sample plan_in_automation.txt terraform plan -no-color
sample apply_in_automation.txt terraform apply -auto-approve -no-color

# A migration that fails, and a check block whose assertion fails.
fresh_dir "$WORK/failure" <<'EOF'
resource "terraform_data" "schema" {
  input = "v1"
}

resource "terraform_data" "migrate" {
  triggers_replace = [terraform_data.schema.id]
  provisioner "local-exec" {
    command = "echo 'applying 0002_orders'; echo 'ERROR: column orders.total does not exist' >&2; exit 1"
  }
}
EOF
sample apply_failure_in_automation.colour.txt terraform apply -auto-approve
unset TF_IN_AUTOMATION
rm -f terraform.tfstate*
cat >>main.tf <<'EOF'

check "schema_version" {
  assert {
    condition     = terraform_data.schema.output == "v2"
    error_message = "The schema is at ${terraform_data.schema.output}, expected v2."
  }
}
EOF
sample apply_failure.txt terraform apply -auto-approve -no-color

fresh_dir "$WORK/config_error" <<'EOF'
resource "terraform_data" "x" {
  input = var.missing
}
EOF
sample plan_error.txt terraform plan -no-color

{
    printf '# Terraform samples\n\nMade by `scripts/make_terraform_samples.sh`; the configurations are in the script.\n\n'
    printf '| file | version | command |\n|---|---|---|\n'
    sort "$ROWS"
} >"$OUT/README.md"
