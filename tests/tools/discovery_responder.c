/* A network printer's discovery side, for the lpsdk discover test: answers
 * every probe on UDP port 3000 with "IP:<address>;" until it has run for the
 * seconds given (at most), printing "ready" once it listens.
 *   discovery_responder ADDRESS SECONDS */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: discovery_responder ADDRESS SECONDS\n");
        return 2;
    }
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in local;
    memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_port = htons(3000);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (fd < 0 || bind(fd, (struct sockaddr*)&local, sizeof local) != 0) {
        perror("discovery_responder: bind");
        return 1;
    }
    char answer[128];
    snprintf(answer, sizeof answer, "MODEL:SIM;IP:%s;", argv[1]);
    printf("ready\n");
    fflush(stdout);
    time_t end = time(NULL) + atoi(argv[2]);
    while (time(NULL) < end) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char probe[1024];
        struct sockaddr_in from;
        socklen_t length = sizeof from;
        ssize_t n = recvfrom(fd, probe, sizeof probe, 0, (struct sockaddr*)&from, &length);
        if (n <= 0) continue;
        sendto(fd, answer, strlen(answer), 0, (struct sockaddr*)&from, length);
    }
    close(fd);
    return 0;
}
