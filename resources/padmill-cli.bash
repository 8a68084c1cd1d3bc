# bash completion for padmill-cli: every option, the choices of those that take one, and file
# names (or - for standard output, or standard input with --verify) for PATH.
_padmill_cli() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        -u|--unit) COMPREPLY=($(compgen -W 'byte kbyte mbyte gbyte B KB MB GB' -- "$cur")); return ;;
        -m|--mode) COMPREPLY=($(compgen -W 'text binary byte noise' -- "$cur")); return ;;
        -l|--newline) COMPREPLY=($(compgen -W 'lf cr crlf' -- "$cur")); return ;;
        -k|--kilo) COMPREPLY=($(compgen -W '1024 1000' -- "$cur")); return ;;
        -n|--count) COMPREPLY=($(compgen -W '1 2 3 4 5 6 7 8 9 10' -- "$cur")); return ;;
        --checksum) COMPREPLY=($(compgen -W 'sha256 md5 sha1' -- "$cur")); return ;;
        --io) COMPREPLY=($(compgen -W 'auto buffered direct' -- "$cur")); return ;;
        --threads) COMPREPLY=($(compgen -W '1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16' -- "$cur")); return ;;
        -c|--chars) COMPREPLY=($(compgen -W 'all tab newline space comma a-z A-Z 0-9' -- "$cur")); return ;;
        --block) COMPREPLY=($(compgen -W '512 1K 2K 4K 8K 16K 32K 64K 128K 256K 512K 1M' -- "$cur")); return ;;
        -s|--size|-b|--byte|-S|--seed|--compressible|--duplicate) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--count --size --unit --mode --random --newline --kilo --byte --chars
            --seed --quiet --verbose --checksum --verify --json --force --io --sparse --sync --threads --compressible --duplicate --block
            --help --version
            -n -s -u -m -r -l -k -b -c -S -q -v -h -V' -- "$cur"))
        return
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -F _padmill_cli padmill-cli
