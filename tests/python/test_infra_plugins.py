"""The infrastructure tool plugins through the module: ansible, terraform and helm output."""
import json

import zantibrel


def compress(text):
    return json.loads(zantibrel.compress(text))


def test_ansible_run_becomes_task_and_recap_lines():
    text = "".join(
        line + "\n"
        for line in [
            "PLAY [web] *****",
            "TASK [Install nginx] *****",
            "ok: [web1]",
            "changed: [web2]",
            "PLAY RECAP *****",
            "web1 : ok=1 changed=0 unreachable=0 failed=0",
            "web2 : ok=1 changed=1 unreachable=0 failed=0",
        ]
    )
    assert compress(text)["tokens"] == [
        {
            "Text": "PLAY [web] *****\nTASK [Install nginx] changed:web2 ok:web1\n"
            "RECAP: web1 ok=1 changed=0 unreachable=0 failed=0 | web2 ok=1 changed=1 unreachable=0 failed=0"
        }
    ]


def test_terraform_plan_names_its_resource_by_placeholder_and_restores_it():
    text = "".join(
        line + "\n"
        for line in [
            "Terraform will perform the following actions:",
            "  # aws_instance.web will be created",
            '  + resource "aws_instance" "web" {',
            "      + id = (known after apply)",
            "    }",
            "Plan: 1 to add, 0 to change, 0 to destroy.",
        ]
    )
    result = compress(text)
    assert result["tokens"] == [
        {"Text": "Terraform will perform the following actions:\nPLAN: +1 ~0 -0\nA $P1\ncomputed: 1 attrs"}
    ]
    assert result["dictionary"]["paths"] == {"$P1": "aws_instance.web"}
    restored = zantibrel.decompress(json.dumps(result))
    # A final line feed appears once the restores that end every line exist.
    assert restored.removesuffix("\n") == (
        "Terraform will perform the following actions:\nPLAN: +1 ~0 -0\nA aws_instance.web\ncomputed: 1 attrs"
    )


def test_helm_upgrade_becomes_the_command_and_one_status_line():
    # The slice holds "/", so smart_path ties with helm at 0.9; helm comes
    # first in the registry.
    text = "".join(
        line + "\n"
        for line in [
            "helm upgrade --install web ./chart",
            'Release "web" has been upgraded. Happy Helming!',
            "NAME: web",
            "LAST DEPLOYED: Mon May  1 10:00:00 2024",
            "NAMESPACE: prod",
            "STATUS: deployed",
            "REVISION: 3",
        ]
    )
    assert compress(text)["tokens"] == [
        {
            "Text": "helm upgrade --install web ./chart\n"
            "NAME: web | LAST DEPLOYED: Mon May 1 10:00:00 2024 | NAMESPACE: prod | STATUS: deployed | REVISION: 3"
        }
    ]
